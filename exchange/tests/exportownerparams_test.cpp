#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "documents/shared/joblog.h"
#include "exchange/export/ownerparamfiles.h"
#include "exchange/tests/transferfixture.h"
#include "ledger/datafile/pit28file.h"

namespace kdx {
namespace {

using kalder::testing::WriteFile;

std::size_t CountLines(const std::string& file) {
  return static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n'));
}

void PutAmount(std::string& bytes, std::size_t at, std::int64_t raw) {
  std::memcpy(bytes.data() + at, &raw, sizeof raw);
}

TEST(OwnerParameterFileNames, YearsOfTheirNames) {
  const auto& kinds = AdvanceFileKinds();
  const YearFileKind pit28{"PIT28_", "", "ppe.tsv", 640, 12, true, false, {}};
  struct Case {
    const char* name;
    const YearFileKind& kind;
    int year;
  } cases[] = {{"PIT28_24", pit28, 2024},    {"PIT28_95", pit28, 1995}, {"PIT28_00", pit28, 0},
               {"pit28_13", pit28, 2013},    {"PIT28_2x", pit28, 0},    {"PIT28_241", pit28, 0},
               {"PIT5_24C", kinds[0], 2024}, {"PIT5_24", kinds[0], 0},  {"PIT5L24", kinds[1], 2024},
               {"SPIT09", kinds[2], 2009},   {"SPIT5L24", kinds[2], 0}};
  for (const Case& c : cases) EXPECT_EQ(YearOfFile(c.name, c.kind), c.year) << c.name;
}

class OwnerParams : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    owner_ = AddOwner("Jan", "Kowalski", "1112223344");
    folder_ = GetOwnerFolder(owner_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteFile(folder_ + "/" + name, bytes));
  }
  std::int32_t owner_ = 0;
  std::string folder_;
};

TEST_F(OwnerParams, ParameterEntriesAndLumpSumYears) {
  // Two entries and 8 bytes of a third, which is dropped.
  std::string pitparam(40, '\0');
  pitparam[0] = static_cast<char>(2019 & 0xFF);
  pitparam[1] = static_cast<char>(2019 >> 8);
  pitparam[2] = 1;
  pitparam[3] = 2;
  pitparam[16] = static_cast<char>(2023 & 0xFF);
  pitparam[17] = static_cast<char>(2023 >> 8);
  Put("PITPARAM", pitparam);
  std::string rcz(16, '\0');
  rcz[0] = static_cast<char>(2023 & 0xFF);
  rcz[1] = static_cast<char>(2023 >> 8);
  rcz[3] = static_cast<char>(500 & 0xFF);
  rcz[4] = static_cast<char>(500 >> 8);
  Put("rczparam", rcz);
  // 2012: a December without its text takes July's; the totals' amount at
  // 18 is rounded to whole units.
  Pit28Data y2012;
  y2012.month(3).SetText(pit28::kText1, "marzec");
  y2012.month(7).SetText(pit28::kText1, "lipiec");
  y2012.month(12).SetAmount(pit28::kDue, CAmount::FromParts(150, 0));
  y2012.totals.SetAmount(18, CAmount::FromParts(1234, 5000));
  Put("PIT28_12", y2012.ToBytes());
  Pit28Data y2013;
  y2013.totals.SetAmount(18, CAmount::FromParts(1234, 4900));
  Put("PIT28_13", y2013.ToBytes());
  Put("PIT28_00", y2013.ToBytes());
  Put("PIT28_14", std::string(100, '\0'));  // short: passed over
  ExportOwnerParameterFiles(folder_, out_);
  EXPECT_EQ(Out("pitparam.tsv"), "2019\t1\t2\r\n2023\r\n");
  EXPECT_EQ(Out("ppeparam.tsv"), "2023\t\t500\r\n");
  const std::string ppe = Out("ppe.tsv");
  EXPECT_EQ(CountLines(ppe), 24u);
  const std::string december =
      "2012\t12" + std::string(10, '\t') + "lipiec" + std::string(18, '\t') + "15000\r\n";
  EXPECT_NE(ppe.find(december), std::string::npos) << ppe;
  EXPECT_EQ(Out("PIT28.tsv"), "2012\t\t\t123500\r\n");
}

TEST_F(OwnerParams, AdvanceFiles) {
  std::string pit5(12 * 384, '\0');
  for (int m = 0; m < 3; ++m) pit5[static_cast<std::size_t>(m) * 384] = 1;
  PutAmount(pit5, 1, 12345000);
  pit5[324] = 0;
  pit5[348] = 2;
  Put("PIT5_24C", pit5);
  Put("PIT5_23C", std::string(4000, '\0'));     // damaged
  Put("PIT5L24", std::string(12 * 160, '\0'));  // nothing saved
  std::string spit(512, '\0');
  PutAmount(spit, 192, 10000);
  spit[200] = 7;
  spit[202] = 1;
  spit[203] = 0x1F;
  Put("SPIT24", spit);
  SetExportShowErrors();
  ExportOwnerParameterFiles(folder_, out_);
  const std::string lines = Out("PIT5.tsv");
  EXPECT_EQ(CountLines(lines), 3u);
  EXPECT_EQ(lines.substr(0, lines.find("\r\n")),
            "2024\t1\t123450" + std::string(22, '\t') + "0" + std::string(6, '\t') + "1");
  EXPECT_NE(sandbox_.answers().lastText().find("PIT5_23C"), std::string::npos);
  EXPECT_FALSE(HasOut("PIT5L.tsv"));
  EXPECT_EQ(Out("spit.tsv"), "2024" + std::string(25, '\t') + "100\t7\t1\t1f\r\n");
  for (const char* name : {"pitparam.tsv", "ppeparam.tsv", "ppe.tsv", "PIT28.tsv"})
    EXPECT_FALSE(HasOut(name)) << name;
}

}  // namespace
}  // namespace kdx
