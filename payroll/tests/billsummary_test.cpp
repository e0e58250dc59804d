// The yearly summary of a person's bills: kinds, the year's edges, the
// flat-rate limit warning and the two layouts.
#include "payroll/print/billsummary.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "payroll/tests/payrolltest.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::RunCommand;
namespace dao = platform::dao;

class BillSummaryTest : public PayrollDatabaseTest {
 protected:
  BillSummaryTest() {
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    id_ = AddEmployee("Lis", "Marek", "88030312345");
    // The process's list of produced files keeps the newest 32: the tests
    // count what they add to an empty one, whatever ran before them.
    TheProducedFiles().Clear();
  }
  ~BillSummaryTest() override { quorin::SetOpenFileHandler(oldOpen_); }

  void AddBill(PackedDate date, const char* amount, std::uint16_t flags) {
    ContractRec r;
    r.doc_date = r.bill_date = r.from_date = r.thru_date = date;
    r.number = ++number_;
    r.flags = flags;
    r.bill_amt = Amt(amount);
    r.rt_zdrow = CRatio(900);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", id_);
    rs.Update();
  }
  BillSummarySetup Setup(int year) const { return {kFirm, "Piekarnia Żytnia", year, id_, "88030312345", "Marek", "Lis"}; }

  std::int32_t id_ = 0;
  std::int16_t number_ = 0;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

TEST_F(BillSummaryTest, KindsMonthsAndTheYearsEdges) {
  using namespace contractflag;
  AddBill(MakePackedDate(2020, 12, 31), "901,00", 0);  // the year before
  AddBill(MakePackedDate(2021, 1, 1), "100,00", 0);
  AddBill(MakePackedDate(2021, 1, 20), "50,00", 0);
  AddBill(MakePackedDate(2021, 3, 5), "200,00", kCopyright);
  AddBill(MakePackedDate(2021, 3, 6), "150,00", kCopyright | kRyczalt);  // the flat rate wins
  AddBill(MakePackedDate(2022, 1, 1), "902,00", 0);  // the year after
  BillSummary s;
  ASSERT_TRUE(CollectBillSummary(Setup(2021), s));
  EXPECT_EQ(s[0][0].bills, 2);
  EXPECT_EQ(s[0][0][BillSum::kAmount], Amt("150,00"));
  EXPECT_EQ(s[2][1][BillSum::kAmount], Amt("200,00"));
  EXPECT_EQ(s[2][2][BillSum::kAmount], Amt("150,00"));
  int bills = 0;
  for (const auto& month : s)
    for (const auto& cell : month) bills += cell.bills;
  EXPECT_EQ(bills, 4);
  // The computed health of a bill goes into its column.
  EXPECT_EQ(s[0][0][BillSum::kHealth], Amt("13,50"));

  struct Layout {
    int year;
    const char* present;
    const char* absent;
  } const layouts[] = {{2021, "odliczane", "Przedłużenie"}, {2022, "Przedłużenie", "odliczane"}};
  for (const Layout& l : layouts) {
    ASSERT_TRUE(PrintBillSummary(Setup(l.year)));
    const auto files = ProducedFilesOf(0, kFirm);
    const std::string path = files.front().path;
    EXPECT_EQ(RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n");
    const std::string text = RunCommand("pdftotext -layout '" + path + "' -");
    EXPECT_NE(text.find("Zestawienie rachunków do umów za rok " + std::to_string(l.year)), std::string::npos) << text;
    EXPECT_NE(text.find(l.present), std::string::npos) << l.year;
    EXPECT_EQ(text.find(l.absent), std::string::npos) << l.year;
    EXPECT_NE(text.find("Razem"), std::string::npos);
    EXPECT_EQ(text.find("901,00"), std::string::npos);
    EXPECT_EQ(text.find("902,00") != std::string::npos, l.year == 2022);
    EXPECT_EQ(files.front().title, "Zestawienie rachunków do umów za rok " + std::to_string(l.year));
  }
}

TEST_F(BillSummaryTest, FlatRateBillsAboveTheMonthsLimitAreNamedAndCancelPrintsNothing) {
  struct Warning {
    std::vector<int> months;
    const char* text;
  } const warnings[] = {
      {{}, ""},
      {{3}, "W MAR. przekroczono miesięczny limit przychodu objętego ryczałtem"},
      {{3, 5}, "W MAR. i MAJ. przekroczono miesięczny limit przychodu objętego ryczałtem"},
      {{1, 3, 5}, "W STY., MAR. i MAJ. przekroczono miesięczny limit przychodu objętego ryczałtem"},
  };
  for (const Warning& w : warnings) EXPECT_EQ(FlatRateLimitWarning(w.months), w.text);

  StorePublicParms();
  AddBill(MakePackedDate(2024, 3, 1), "150,00", contractflag::kRyczalt);
  AddBill(MakePackedDate(2024, 3, 2), "150,00", contractflag::kRyczalt);  // 300 above the 200 limit
  AddBill(MakePackedDate(2024, 4, 2), "190,00", contractflag::kRyczalt);
  AddBill(MakePackedDate(2024, 5, 2), "250,00", contractflag::kRyczalt);
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  answers.Push(IDCANCEL);
  EXPECT_FALSE(PrintBillSummary(Setup(2024)));
  EXPECT_EQ(answers.lastText(), "W MAR. i MAJ. przekroczono miesięczny limit przychodu objętego ryczałtem");
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
  answers.Push(IDOK);
  EXPECT_TRUE(PrintBillSummary(Setup(2024)));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files + 1);

  // The bills cannot be read: shown, nothing printed.
  Run("ALTER TABLE contract RENAME TO contract_moved");
  EXPECT_FALSE(PrintBillSummary(Setup(2024)));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files + 1);
}
