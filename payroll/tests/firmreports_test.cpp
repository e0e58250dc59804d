// The firm list's monthly table reports of contracts and PPK, as the report
// window receives them.
#include "payroll/print/firmreports.h"

#include <gtest/gtest.h>

#include "base/dates/monthnames.h"
#include "base/report/reportdata.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "payroll/tests/payrolltest.h"

namespace {

namespace dao = platform::dao;

class FirmReportsTest : public PayrollDatabaseTest {
 protected:
  FirmReportsTest() {
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
  }
  ~FirmReportsTest() override { SetReportShowHandler(oldShow_); }

  struct Bill {
    const char* surname;
    std::int32_t eeId;
    PackedDate docDate, billDate;
    int number;
    const char* amount;
    bool flatRate;
    int ppkRate = 0;  // of the employee and the employer
  };
  void AddBill(const Bill& b) {
    ContractRec r;
    r.doc_date = b.docDate;
    r.bill_date = r.from_date = r.thru_date = b.billDate;
    r.number = static_cast<std::int16_t>(b.number);
    r.bill_amt = Amt(b.amount);
    r.SetFlag(contractflag::kRyczalt, b.flatRate);
    r.tax_due = b.flatRate ? Amt("12,00") : Amt("10,00");
    r.rt_ee_ppk = r.rt_er_ppk = CRatio(static_cast<std::int16_t>(b.ppkRate));
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", b.eeId);
    SetFieldString(rs, "nazwisko", b.surname);
    SetFieldString(rs, "imie", "Jan");
    rs.Update();
  }
  static std::string Text(const ReportContent& c, std::size_t row, std::size_t col) {
    return (*c.rows[row])[col].GetText();
  }

  std::vector<ReportContent> shown;
  ReportShowHandler oldShow_;
};

}  // namespace

TEST_F(FirmReportsTest, ContractTaxReportSortsByContractMonthAndMarksTheThresholdPassed) {
  ParmsRec parms;
  parms.prog_ryczaltu = Amt("200,00");
  ASSERT_TRUE(parms.SaveForMonth(CMonth(2024, 3)));
  AddBill({"Kowal", 7, D(2024, 3, 1), D(2024, 3, 10), 1, "120,00", true});
  AddBill({"Kowal", 7, D(2024, 3, 1), D(2024, 3, 20), 2, "100,00", true});
  AddBill({"Nowak", 8, D(2024, 2, 10), D(2024, 3, 31), 5, "300,00", false});  // a February contract
  AddBill({"Nowak", 8, D(2024, 3, 2), D(2024, 3, 15), 1, "400,00", false});
  AddBill({"Nowak", 8, D(2024, 4, 1), D(2024, 4, 1), 2, "999,00", false});  // the next month

  ASSERT_TRUE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, true));
  ASSERT_EQ(shown.size(), 1u);
  const ReportContent& flat = shown[0];
  EXPECT_EQ(flat.name, "ZalUmow");
  EXPECT_EQ(flat.title, "Piekarnia - ryczałt od umów o dzieło i zleceń za " + FormatMonthYear(2024, 3));
  ASSERT_EQ(flat.GetColumnCount(), 7);
  ASSERT_EQ(flat.rows.size(), 2u);
  EXPECT_EQ(Text(flat, 0, 0), "Kowal Jan");
  EXPECT_FALSE((*flat.rows[0])[6].GetCheck());  // 120.00
  EXPECT_TRUE((*flat.rows[1])[6].GetCheck());   // 220.00 above 200.00
  EXPECT_EQ((*flat.rows[1])[5].GetAmount(), Amt("12,00"));

  // Advances: no threshold column; the February contract first.
  ASSERT_TRUE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, false));
  const ReportContent& advances = shown[1];
  EXPECT_EQ(advances.GetColumnCount(), 6);
  ASSERT_EQ(advances.rows.size(), 2u);
  EXPECT_EQ((*advances.rows[0])[4].GetAmount(), Amt("300,00"));
  EXPECT_EQ(Text(advances, 0, 1), FormatContractNumber(5, D(2024, 2, 10)));
  EXPECT_EQ((*advances.rows[1])[4].GetAmount(), Amt("400,00"));

  // A month without parameters: no threshold column; a month without bills:
  // a word and no report.
  ASSERT_TRUE(parms.DeleteForMonth(CMonth(2024, 3)));
  ASSERT_TRUE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, true));
  EXPECT_EQ(shown[2].GetColumnCount(), 6);
  EXPECT_FALSE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 5, false));
  EXPECT_EQ(answers.lastText(), "Zestawienie jest puste");
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(FirmReportsTest, ContractTaxReportHoldsAtMost1024BillsAfterAsking) {
  for (int i = 0; i < 1030; ++i) AddBill({"Kowal", 7, D(2024, 3, 1), D(2024, 3, 1 + i % 28), i + 1, "10,00", false});
  answers.Push(IDCANCEL);
  EXPECT_FALSE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, false));
  EXPECT_EQ(answers.lastText(), "Jest za dużo umów. Zestawienie będzie zawierać tylko 1024 pierwszych.");
  EXPECT_TRUE(shown.empty());
  answers.Push(IDOK);
  ASSERT_TRUE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, false));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rows.size(), kContractTaxReportRows);

  // The bills cannot be read: shown, no report of part of them.
  Run("ALTER TABLE contract RENAME TO contract_moved");
  EXPECT_FALSE(PrintContractTaxReport(kFirm, "Piekarnia", 2024, 3, false));
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(FirmReportsTest, PpkReportsOfTheListAndOfTheBills) {
  // Bills: N before K, two bills of one person summed, a flat-rate bill
  // counted, the next month's first day not.
  AddBill({"Kowal", 7, D(2024, 3, 1), D(2024, 3, 31), 1, "1000,00", false, 200});
  AddBill({"Nowak", 8, D(2024, 3, 1), D(2024, 3, 5), 2, "1000,00", false, 200});
  AddBill({"Nowak", 8, D(2024, 3, 1), D(2024, 3, 6), 3, "500,00", true, 200});
  AddBill({"Nowak", 8, D(2024, 3, 1), D(2024, 4, 1), 4, "700,00", false, 200});
  AddBill({"Zając", 9, D(2024, 3, 1), D(2024, 3, 7), 5, "700,00", false});  // no PPK
  ASSERT_TRUE(PrintPpkContractReport(kFirm, "Piekarnia", 2024, 3));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "PPK");
  EXPECT_EQ(shown[0].title, "Raport dla PPK z rachunków wystawionych w " + FormatMonthYear(2024, 3));
  ASSERT_EQ(shown[0].rows.size(), 2u);
  EXPECT_EQ(Text(shown[0], 0, 0), "Nowak");
  EXPECT_EQ((*shown[0].rows[0])[2].GetAmount(), Amt("30,00"));
  EXPECT_EQ(Text(shown[0], 1, 0), "Kowal");
  EXPECT_FALSE(PrintPpkContractReport(kFirm, "Piekarnia", 2024, 5));
  EXPECT_EQ(answers.lastText(), "Raport jest pusty");

  // The list: one person's two rows summed, a person without PPK left out.
  constexpr int kMarch = 2024 * 12 + 2;
  auto addRow = [&](const char* surname, const char* pesel, bool additional, const char* ee, const char* er) {
    PayrollEntry e;
    e.nazwisko = surname;
    e.imie = "Ewa";
    e.PESEL = pesel;
    e.additional = additional;
    e.ee_ppk = Amt(ee);
    e.er_ppk = Amt(er);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(kMarch));
    rs.Update();
  };
  addRow("Adamska", "80010112345", false, "20,00", "15,00");
  addRow("Adamska", "80010112345", true, "2,00", "1,50");
  addRow("Bielska", "80010112346", false, "0,00", "0,00");
  ASSERT_TRUE(StorePayrollRef(kFirm, kMarch, D(2024, 4, 10), kMarch, kMarch + 1));
  ASSERT_TRUE(PrintPpkPayrollReport(kFirm, "Piekarnia", 2024, 3));
  const ReportContent& list = shown.back();
  EXPECT_EQ(list.title, "Raport dla PPK z listy płac za " + FormatMonthYear(2024, 3) +
                            ", data wypłaty: " + FormatPackedDate(D(2024, 4, 10)));
  EXPECT_EQ(list.subtitle, "Piekarnia");
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ((*list.rows[0])[2].GetAmount(), Amt("22,00"));
  EXPECT_EQ((*list.rows[0])[3].GetAmount(), Amt("16,50"));
}
