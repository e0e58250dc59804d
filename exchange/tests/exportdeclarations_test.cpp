#include <gtest/gtest.h>

#include <string>

#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/declarationfiles.h"
#include "exchange/tests/transferfixture.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

class Declarations : public TransferFixture {
 protected:
  // A declaration with an attachment; its ID.
  std::int32_t Add(dao::CdbDatabase& db, const char* table, const char* appx, FieldValues values,
                   const std::string& attachment = "zal.xml") {
    dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs.AddNew();
    for (const auto& [field, value] : values) rs.SetField(field, value);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    const std::int32_t id = LongFromVariant(rs.GetField("id"));
    rs.Close();
    AddRow(db, appx, {{"edek_id", id}, {"name", attachment},
                      {"blob", dao::Variant::Binary("DANE", 4)}});
    return id;
  }
  // 128 characters of two bytes: 256 bytes, one more than a record holds.
  static std::string LongName() {
    std::string name;
    for (int i = 0; i < 128; ++i) name += "ż";
    return name;
  }
  static PackedDate Packed(int y, int m, int d) { return MakePackedDate(y, m, d); }
};

// Which declarations carry their attachments, and how the receipt, the
// sub-account and the cipher travel.
TEST_F(Declarations, RegistersOfAnOwnerAndAFirm) {
  const std::int32_t owner = AddOwner("Jan", "Kowalski", "");
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner));
  Add(db, "edeklar", "appx1",
      {{"sub", "1f"}, {"symbol", "PIT-36"}, {"status", std::int16_t{1200}}, {"type", std::uint8_t{0}},
       {"thru_date", std::int32_t(Packed(2022, 12, 31))},
       {"UPO", "<UPO>Ministerstwo Finansów</UPO>"}});
  Add(db, "edeklar", "appx1",
      {{"sub", "2"}, {"symbol", "PIT-36"}, {"status", std::int16_t{200}}, {"type", std::uint8_t{0}},
       {"thru_date", std::int32_t(Packed(2023, 1, 31))}, {"UPO", "potwierdzenie"}});
  Add(db, "edeklar", "appx1",
      {{"sub", "3"}, {"symbol", "VAT-7"}, {"type", std::uint8_t{1}},
       {"thru_date", std::int32_t(Packed(2024, 1, 31))},
       {"iv", dao::Variant::Binary(std::string(16, '\x11').data(), 16)},
       {"k", dao::Variant::Binary(std::string(32, '\x22').data(), 32)}},
      LongName());
  Add(db, "edeklar", "appx1",
      {{"sub", "4"}, {"symbol", "VAT-8"}, {"type", std::uint8_t{1}},
       {"thru_date", std::int32_t(Packed(2024, 2, 29))}, {"iv", dao::Variant::Binary("kr", 2)}});
  ExportDeclarations(db, out_, owner, false);
  db.Close();
  const std::string file = Out("edek1.tsv");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(file.substr(at, end - at));
  ASSERT_EQ(lines.size(), 4u) << file;
  const TsvFields first(lines[0], 28), second(lines[1], 28), third(lines[2], 28),
      fourth(lines[3], 28);
  EXPECT_EQ(first.Raw(1), "31");
  EXPECT_EQ(first.Raw(9), "3200");
  EXPECT_EQ(first.Raw(24), "");
  EXPECT_EQ(second.Raw(9), "200");
  EXPECT_EQ(second.Raw(24), "potwierdzenie");
  // The cipher sealed: never its bytes.
  EXPECT_EQ(third.Sealed(26, true).plain, std::string(16, '\x11'));
  EXPECT_EQ(third.Sealed(27, true).plain, std::string(32, '\x22'));
  EXPECT_EQ(file.find(std::string(16, '\x11')), std::string::npos);
  EXPECT_LT(fourth.found(), 27);  // a vector of the wrong size: both left out, logged
  EXPECT_EQ(JobLogProblemCount(), 2);  // that and the name cut to 255 bytes
  // Attachments: the owner's of 2023 on and every one of type 1; line numbers
  // point at the declarations.
  const std::string appx = Out("appx1.dat");
  std::vector<std::uint32_t> numbers;
  for (std::size_t at = 0; at + 9 <= appx.size();) {
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(appx[i]); };
    numbers.push_back(u(at));
    const std::size_t n = u(at + 4);
    const std::size_t m = u(at + 5) | u(at + 6) << 8;
    EXPECT_EQ(appx.substr(at + 9 + n, m), "DANE");
    if (numbers.size() == 2) {
      EXPECT_EQ(n, 255u - 1u);  // cut before a two-byte character
    }
    at += 9 + n + m;
  }
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{2, 3, 4}));
  EXPECT_FALSE(HasOut("edek0.tsv"));
  EXPECT_FALSE(HasOut("appx0.dat"));
  EXPECT_FALSE(HasOut("edeki1.tsv"));
}

TEST_F(Declarations, AFirmsDeclarationOfTypeZeroCarriesNoAttachment) {
  const std::int32_t firm = AddFirm("Alfa", "");
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
  Add(db, "edektest", "appx0",
      {{"sub", "0"}, {"symbol", "VAT-7"}, {"type", std::uint8_t{0}},
       {"thru_date", std::int32_t(Packed(2024, 1, 31))}});
  AddRow(db, "edektesti", {{"user_id", 3}, {"sub", "a"}});
  ExportDeclarations(db, out_, firm, true);
  db.Close();
  EXPECT_TRUE(HasOut("edek0.tsv"));
  EXPECT_FALSE(HasOut("appx0.dat"));
  EXPECT_EQ(Out("edeki0.tsv"), "3\t10\r\n");
}

}  // namespace
}  // namespace kdx
