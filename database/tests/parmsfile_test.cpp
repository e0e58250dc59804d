// parms.tsu of a generation-38 folder into the main database's parms.
#include "database/restructure/parmsfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

// A record of parms.tsu with every field of the layout set to a value of its
// own, from the given date on.
std::string Record(PackedDate from, std::size_t length = 151) {
  // Bytes that no field of the layout covers stay 0.
  std::string r(length, '\0');
  // Writes a field only if it ends inside the record, so one that would run past a shorter length
  // is left out whole instead of being cut.
  const auto put = [&](int at, const void* v, std::size_t n) {
    if (at + n <= r.size()) std::memcpy(r.data() + at, v, n);
  };
  // Ratios climb by 25 and amounts by 12345, so a column read from a neighbour's offset shows at
  // once. In layout order the fourth ratio is 100 + 3 * 25 = 175, expected below for rt_ee_emeryt,
  // and the third amount is 1000000 + 2 * 12345 = 1024690, expected for kwota_wolna.
  std::int16_t ratio = 100;
  std::int64_t amount = 1000000;
  for (const LegacyField& f : ParmsRecordLayout()) {
    switch (f.kind) {
      case LegacyKind::Amount:
        put(f.offset, &amount, 8), amount += 12345;
        break;
      case LegacyKind::Ratio:
        put(f.offset, &ratio, 2), ratio += 25;
        break;
      case LegacyKind::Byte:
        r[f.offset] = 2;
        break;
      case LegacyKind::Flag:
        r[f.offset] = 1;
        break;
      case LegacyKind::Date:
        put(f.offset, &from, 4);
        break;
      // No value is chosen for these kinds, so a layout that gains one fails here instead of
      // leaving the field silently at zero.
      case LegacyKind::Short:
      case LegacyKind::Text:
        ADD_FAILURE() << "parms.tsu has no such field";
        break;
    }
  }
  return r;
}

// Stores the low n bytes of v, which come first on a little-endian machine: -32768 with n = 2
// becomes 00 80. There is no bounds check, so at + n must lie within r.
void Put(std::string& r, int at, std::int64_t v, std::size_t n) {
  std::memcpy(r.data() + at, &v, n);
}

// A field as text: "Null", a date, or the number stored.
std::string Text(const dao::Variant& v) {
  if (v.IsNull()) return "Null";
  if (v.vt() == dao::VT_DATE) return std::to_string(DateFromVariant(v).ToPacked());
  // The raw 64-bit integer of the currency value, with no decimal point set, so a stored 1000000
  // reads back as "1000000".
  if (v.vt() == dao::VT_CY) return std::to_string(v.cyVal());
  std::int64_t n = 0;
  // A yes/no field also ends here and gives -1 or 0. The "?" matches no expected value, so a type
  // that does not convert fails the comparison.
  return v.ToInt64(n) ? std::to_string(n) : "?";
}

class ParmsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = dir.file("MAIN.MDB");
    MakeMainDatabaseBeforeConversion(main);
  }

  void WriteParms(const std::vector<std::string>& records) {
    // The key is the 4-byte from date at offset 0, taken as unsigned.
    WriteLegacyFile(dir.file("PARMS.TSU"), 4, records, KeyType::Unsigned);
  }

  // Every row of parms, field by field, in date order.
  std::vector<std::map<std::string, std::string>> Rows() {
    dao::CdbDatabase db = engine.OpenDatabase(main);
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT * FROM parms ORDER BY from_date", dao::dbOpenSnapshot);
    std::vector<std::map<std::string, std::string>> rows;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      auto& row = rows.emplace_back();
      for (const char* f : {"from_date", "koszt_prac", "koszt_prac2", "kwota_wolna",
                            "rt_koszt_umow", "rt_ee_emeryt", "rt_ryczalt", "obniz_zdrow",
                            "zal_round", "placa_min", "max_podst_chorob", "ppk0_ee", "ppk1_er_max"})
        row[f] = Text(rs.GetField(f));
    }
    return rows;
  }

  void Convert() {
    dao::CdbDatabase db = engine.OpenDatabase(main, true);
    ConvertParmsFile(db, dir.path());
  }

  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  std::string main;
};

const PackedDate k2019 = MakePackedDate(2019, 1, 1);
const PackedDate k2020 = MakePackedDate(2020, 1, 1);

TEST_F(ParmsFileTest, EveryRecordBecomesARowInDateOrder) {
  std::string later = Record(k2020);
  Put(later, 4, CAmount::kNullRaw, 8);  // koszt_prac: the null amount
  Put(later, 12, 0, 8);                 // koszt_prac2: zero
  Put(later, 28, -32768, 2);            // rt_koszt_umow: the ratio's none
  later[46] = 0;                        // obniz_zdrow: no
  // Shorter than the layout: the bytes past it keep the record read before.
  std::string earlier = Record(k2019);
  Put(earlier, 107, 45000000, 8);  // placa_min of the first record read
  // Drops placa_min, which starts at 107. In key order the 2019 record is read just before this
  // one, so its 45000000 must show up in the 2020 row too.
  later.resize(100);
  // Given newest first, so the carried-over bytes come out right only if the conversion reads by
  // key and not in stored order.
  WriteParms({later, earlier});
  Convert();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // Both rows alike but for the first five fields.
  const auto row = [](PackedDate from, const char* koszt, const char* koszt2, const char* umow,
                      const char* obniz) {
    return std::map<std::string, std::string>{{"from_date", std::to_string(from)},
                                              {"koszt_prac", koszt},
                                              {"koszt_prac2", koszt2},
                                              {"kwota_wolna", "1024690"},
                                              {"rt_koszt_umow", umow},
                                              {"rt_ee_emeryt", "175"},
                                              {"rt_ryczalt", "500"},
                                              {"obniz_zdrow", obniz},
                                              {"zal_round", "2"},
                                              {"placa_min", "45000000"},
                                              {"max_podst_chorob", "1148140"},
                                              {"ppk0_ee", "Null"},
                                              {"ppk1_er_max", "Null"}};
  };
  // The flag byte 1 comes back as -1, the database's true. Both ppk columns are Null although
  // Record fills the whole layout.
  EXPECT_EQ(rows[0], row(k2019, "1000000", "1012345", "100", "-1"));
  const auto second = row(k2020, "Null", "0", "-32768", "0");
  EXPECT_EQ(rows[1], second);
}

TEST_F(ParmsFileTest, RepeatedOrEmptyDatesFailAndAMissingFileLeavesTheTableEmpty) {
  // PARMS.TSU has not been written yet, and its absence must not throw.
  Convert();
  EXPECT_TRUE(Rows().empty());
  for (const PackedDate repeated : {k2019, PackedDate{0}}) {
    SCOPED_TRACE(repeated);
    WriteParms({Record(k2019), Record(repeated)});
    // Makes the main database anew for this round. The records just written lie in the same folder
    // and must outlast this call.
    SetUp();
    EXPECT_THROW(Convert(), dao::CdbException);
  }
}

}  // namespace
