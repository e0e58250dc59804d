// The yearly information for the insured person: the lists by ZUS month,
// the bills by bill date, the breaks month by month, and the document as
// written (qpdf, pdftotext).
#include "payroll/print/rmuayearly.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/tests/printedfile.h"
#include "shell/web/producedfiles.h"

namespace {

namespace dao = platform::dao;

class RmuaYearlyTest : public PayrollDatabaseTest {
 protected:
  RmuaYearlyTest() {
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    id_ = AddEmployee("Nowicka", "Zofia", "90020212345");
  }
  ~RmuaYearlyTest() override { quorin::SetOpenFileHandler(oldOpen_); }

  void AddRow(int listMonth, PayrollEntry e) {
    e.ee_id = id_;
    e.PESEL = "90020212345";
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(listMonth));
    rs.Update();
  }
  // A row with its bases and contributions at the 2024 rates.
  static PayrollEntry Row(const char* base, bool additional = false) {
    PayrollEntry e;
    e.additional = additional;
    e.tytul_ub = additional ? "041100" : "011000";
    e.time = CFraction(1, 2);
    e.podst_emeryt = e.podst_zus = e.podst_zdrow = Amt(base);
    e.ee_emeryt = e.er_emeryt = Amt("97,60");
    e.ee_rent = Amt("15,00");
    e.er_rent = Amt("65,00");
    e.chorob = Amt("24,50");
    e.wypad = Amt("16,70");
    e.zdrow = Amt("90,00");
    return e;
  }
  void AddBill(PackedDate date, const char* amount, bool sickness) {
    ContractRec r;
    r.doc_date = r.bill_date = r.from_date = r.thru_date = date;
    r.number = 1;
    r.bill_amt = r.podst_emeryt = Amt(amount);
    r.podst_chorob = sickness ? Amt(amount) : CAmount();
    r.rt_ee_emeryt = r.rt_er_emeryt = CRatio(976);
    r.rt_ee_rent = CRatio(150);
    r.rt_er_rent = CRatio(650);
    r.rt_chorob = sickness ? CRatio(245) : CRatio(0);
    r.rt_wypad = CRatio(167);
    r.rt_zdrow = CRatio(900);
    r.tytul_ub = "041100";
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", id_);
    rs.Update();
  }
  void AddLeave(PackedDate from, PackedDate thru, const char* code, const char* amount) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id_);
    LeaveRec{from, thru, code, "", CRatio(8000), Amt(amount)}.Write(rs);
    rs.Update();
  }
  RmuaYearlySetup Setup() const { return {kFirm, 2024, id_, "90020212345", "Zofia", "Nowicka"}; }

  std::int32_t id_ = 0;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

TEST_F(RmuaYearlyTest, ListsCountByTheirZusMonthAndAnAdditionalRowWithoutContributionsAddsNoBase) {
  // December 2023 paid in January: ZUS month December 2023, not in 2024.
  constexpr int kDecember2023 = 2023 * 12 + 11, kJanuary = 2024 * 12, kMarch = kJanuary + 2;
  ASSERT_TRUE(StorePayrollRef(kFirm, kDecember2023, MakePackedDate(2024, 1, 10), kDecember2023, kJanuary));
  AddRow(kDecember2023, Row("9999,00"));
  AddRow(kJanuary, Row("4000,00"));
  PayrollEntry bare;
  bare.additional = true;
  bare.podst_emeryt = bare.podst_zus = bare.podst_zdrow = Amt("700,00");
  AddRow(kMarch, bare);
  RmuaYear y;
  ASSERT_TRUE(CollectRmuaYear(Setup(), y));
  EXPECT_EQ(y.listMonths, 0b101u);
  EXPECT_EQ(y.lists[0].pensionBase, Amt("4000,00"));
  EXPECT_EQ(y.lists[0].Total(), Amt("406,40"));
  EXPECT_EQ(y.lists[0].time.Format(true), "1/2");
  for (const CAmount& base : {y.lists[2].pensionBase, y.lists[2].sicknessBase, y.lists[2].healthBase})
    EXPECT_TRUE(base.IsZero());
  EXPECT_EQ(y.billMonths, 0u);

  ASSERT_TRUE(PrintRmuaYearly(Setup()));
  const std::string text = PrintedFileText(kFirm, 1);
  EXPECT_NE(text.find("INFORMACJA DLA UBEZPIECZONEGO ZA ROK 2024"), std::string::npos) << text;
  EXPECT_NE(text.find("4 000,00"), std::string::npos);
  EXPECT_NE(text.find("406,40"), std::string::npos);
  EXPECT_EQ(text.find("9 999,00"), std::string::npos);
  EXPECT_NE(text.find(" 0\n"), std::string::npos) << text;  // March: rows without a working time
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "RMUA 2024 - Nowicka Zofia");
}

// The breaks of a month are stated as its monthly RMUA (and the RSA) states
// them: of a month whose list rows or bill insured the person, the benefit's
// amount and days where the list's rows paid benefits, else its code and
// period only. A sickness benefit 20 March to 10 April of 220,00: March's 12
// days 120,00 (12/22), April's 10 days 100,00.
TEST_F(RmuaYearlyTest, PagesForListsAndBillsAndTheBreaksOnTheFirstPrinted) {
  AddLeave(MakePackedDate(2024, 3, 20), MakePackedDate(2024, 4, 10), "313", "220,00");
  AddLeave(MakePackedDate(2023, 3, 1), MakePackedDate(2023, 3, 5), "111", "0,00");  // an earlier year
  constexpr int kMarch = 2024 * 12 + 2;
  struct Case {
    bool list, bill;
    int pages;
    std::vector<std::string> stated;  // "month: code from-to days amount"
    std::vector<const char*> printed, notPrinted;
  } const cases[] = {
      // Insured in no month: nothing stated.
      {false, false, 1, {}, {}, {"313"}},
      // March's bill insured the person, no list paid the benefit.
      {false, true, 1, {"3: 313 20-31  0,00"}, {"3 20 31 313 Zasiłek chorobowy\n"}, {"120,00", "100,00", "1 10"}},
      // The lists of March and April paid it.
      {true, true, 2, {"3: 313 20-31 12 120,00", "4: 313 1-10 10 100,00"}, {"3 20 31 12 313 Zasiłek chorobowy 120,00",
       "4 1 10 10 313 Zasiłek chorobowy 100,00"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages + 10 * c.bill);
    Run("DELETE FROM payroll");
    Run("DELETE FROM contract");
    if (c.list) {
      PayrollEntry paid = Row("5000,00");
      paid.zasilki_zus = Amt("120,00");
      AddRow(kMarch, paid);
      paid.zasilki_zus = Amt("100,00");
      AddRow(kMarch + 1, paid);
    }
    if (c.bill) AddBill(MakePackedDate(2024, 3, 31), "1234,00", false);
    RmuaYear y;
    ASSERT_TRUE(CollectRmuaYear(Setup(), y));
    std::vector<std::string> stated;
    for (std::size_t m = 0; m < 12; ++m)
      for (const StatedBreak& b : y.breaks[m])
        stated.push_back(std::to_string(m + 1) + ": " + b.code + " " + std::to_string(PackedDay(b.from)) + "-" +
                         std::to_string(PackedDay(b.to)) + " " + b.days + " " +
                         b.amount.FormatEx(true, 2, true, false, true));
    EXPECT_EQ(stated, c.stated);
    if (c.bill) {
      // Without sickness insurance the accident base is the bill.
      EXPECT_EQ(y.billMonths, 1u << 2);
      EXPECT_EQ(y.bills[2].sicknessBase, Amt("1234,00"));
      EXPECT_EQ(y.bills[2].code, "041100");
    }
    ASSERT_TRUE(PrintRmuaYearly(Setup()));
    const std::string text = OneSpaced(PrintedFileText(kFirm, c.pages));
    for (const char* p : c.printed) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    for (const char* p : c.notPrinted) EXPECT_EQ(text.find(p), std::string::npos) << p << "\n" << text;
    EXPECT_EQ(text.find("1234,00") == std::string::npos && text.find("1 234,00") == std::string::npos, !c.bill);
  }
}

TEST_F(RmuaYearlyTest, TooManyBreaksSaidAndPrintedAndNoFormAfterADatabaseError) {
  AddRow(2024 * 12, Row("4000,00"));
  AddRow(2024 * 12 + 1, Row("4000,00"));
  for (int d = 0; d < 43; ++d) {
    const PackedDate day = MakePackedDate(2024, 1 + d / 28, 1 + d % 28);
    AddLeave(day, day, "111", "0,00");
  }
  ASSERT_TRUE(PrintRmuaYearly(Setup()));
  EXPECT_EQ(answers.lastText(), "Lista świadczeń i przerw jest zbyt długa");
  const std::string text = PrintedFileText(kFirm, 1);
  std::size_t lines = 0;
  for (std::size_t at = text.find(" 111"); at != std::string::npos; at = text.find(" 111", at + 1)) ++lines;
  EXPECT_EQ(lines, 42u);

  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  Run("ALTER TABLE contract RENAME TO contract_moved");
  EXPECT_FALSE(PrintRmuaYearly(Setup()));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}
