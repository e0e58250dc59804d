// The payroll's printouts as the employee window and the firm list run them:
// the commands enabled once installed, each making its document or report.
#include "payroll/ui/print/printcommands.h"

#include "base/dates/monthnames.h"
#include "base/report/reportdata.h"
#include "firms/firmcall.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/leave.h"
#include "payroll/records/parms.h"
#include "payroll/records/payrollentry.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/print/leavereportdlg.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "shell/firms/firmcommandids.h"
#include "shell/web/producedfiles.h"

namespace {

namespace dao = platform::dao;
using kalder::testing::ScopedModalDriver;

// Installing happens per test, after the base fixture has set up its firm and MDI area; the
// destructor gives the three employee commands empty handlers, so a later test in the same process
// doesn't find them still set.
class PrintCommandsTest : public PayrollUiTest {
 protected:
  PrintCommandsTest() { InstallPayrollPrintsUi(); }
  ~PrintCommandsTest() override {
    for (int id : {eecmd::kIncomeCard, eecmd::kRmuaYearly, eecmd::kContractBills}) SetEmployeeCommandHandler(id, {});
  }
};

}  // namespace

TEST_F(PrintCommandsTest, TheEmployeeWindowsPrintoutsAndTheFirmListsReports) {
  const std::int32_t id = AddEmployee("Adamska", "Ewa", "80010112345");
  ContractRec bill;
  // All four dates fall in May 2024, so the bill lies both in the year of the employee's printouts
  // and in the month the firm reports are called with.
  bill.doc_date = bill.bill_date = bill.from_date = bill.thru_date = MakePackedDate(2024, 5, 6);
  bill.number = 1;
  bill.bill_amt = Amt("800,00");
  {
    // The block closes the recordset before the window opens. The row exists only from Update on,
    // so the employee's id and names have to be set between AddNew and Update.
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    bill.Write(rs);
    SetFieldLong(rs, "ee_id", id);
    SetFieldString(rs, "nazwisko", "Adamska");
    SetFieldString(rs, "imie", "Ewa");
    rs.Update();
  }
  CEmployeeMDI* w = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  ASSERT_NE(w, nullptr);
  struct Case {
    int command;
    std::string title;
  } const cases[] = {
      {eecmd::kIncomeCard, "Karta przychodów za 2024"},
      {eecmd::kRmuaYearly, "RMUA 2024 - Adamska Ewa"},
      {eecmd::kContractBills, "Zestawienie rachunków do umów za rok 2024"},
  };
  // The newest file is expected at the front of the list, which is how each pass finds its own
  // title although earlier files remain. The emptiness check must stop the test, as front() of an
  // empty vector is undefined.
  for (const Case& c : cases) {
    EXPECT_TRUE(w->IsCommandEnabled(c.command)) << c.command;
    w->OnCommand(c.command);
    const auto files = ProducedFilesOf(0, kFirm);
    ASSERT_FALSE(files.empty()) << c.command;
    EXPECT_EQ(files.front().title, c.title);
  }

  std::vector<ReportContent> shown;
  // The handler writes into the local vector by reference, so the old one is put back before the
  // first ASSERT that could leave the test.
  const ReportShowHandler old = SetReportShowHandler([&](ReportContent r) { shown.push_back(std::move(r)); });
  FirmCall call;
  call.row.id = kFirm;
  call.row.shortName = "Piekarnia Żytnia";
  call.year = 2024;
  call.month = 5;
  // The order of the commands fixes the order of the checks below: shown[0] comes from the first,
  // shown[1] from the second.
  for (int command : {firmcmd::kContractAdvances, firmcmd::kPpkFromPayroll}) {
    call.command = command;
    EXPECT_TRUE(CallFirmOperation(command, call)) << command;
  }
  SetReportShowHandler(old);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].name, "ZalUmow");
  EXPECT_EQ(shown[0].rows.size(), 1u);
  EXPECT_EQ(shown[1].name, "PPK");

  // The NFZ report of a person charged less than the month's rate.
  ParmsRec parms;
  parms.rt_zdrow = CRatio(900);
  ASSERT_TRUE(parms.SaveForMonth(CMonth(2024, 5)));
  PayrollEntry e;
  e.nazwisko = "Adamska";
  e.imie = "Ewa";
  e.PESEL = "80010112345";
  e.ee_id = id;
  // A charge of 10,00 on a base of 1000,00 is 1 percent.
  e.podst_zdrow = Amt("1000,00");
  e.zdrow = Amt("10,00");
  {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    // Months are counted as year * 12 plus a month from zero: May 2024 is 24288 + 4 = 24292, which
    // still fits 16 bits.
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(2024 * 12 + 4));
    rs.Update();
  }
  call.command = firmcmd::kNfzReport;
  EXPECT_TRUE(CallFirmOperation(firmcmd::kNfzReport, call));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Raport dla NFZ za " + FormatMonthYear(2024, 5));
}

TEST_F(PrintCommandsTest, TheLeaveReportsPeriodTypedIntoItsDialog) {
  const std::int32_t id = AddEmployee("Adamska", "Ewa", "80010112345");
  {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    // The only leave lies wholly in February 2024; the periods below are chosen around it.
    LeaveRec{MakePackedDate(2024, 2, 5), MakePackedDate(2024, 2, 6), "331", "", CRatio(8000), Amt("50,00")}.Write(rs);
    rs.Update();
  }
  const std::string feb = CMonth(2024, 2).Format(), mar = CMonth(2024, 3).Format();
  // One of refusal and title is filled in each case, and an empty title selects the refusal
  // checks.
  struct Case {
    std::string first, last;
    std::string refusal;  // or the file's title
    std::string title;
  } const cases[] = {
      {"", feb, "", "Przerwy i świadczenia"},
      {mar, feb, "Miesiąc początkowy nie może być późniejszy od końcowego", ""},
      {"13.2024", "", LoadStringId(65228), ""},
      {mar, "", "Nie ma przerw do wydrukowania", ""},
  };
  FirmCall call;
  call.row.id = kFirm;
  call.row.shortName = "Piekarnia Żytnia";
  call.command = firmcmd::kLeaveReport;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.last);
    // Files add up over the cases, so each pass compares with the count taken before its own call.
    const std::size_t files = ProducedFilesOf(0, kFirm).size();
    bool openAfter = false;
    // The driver must stand before the call, which returns only once the dialog has closed. A
    // dialog still visible after Enter is cancelled here, or the call would never end.
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Raport przerw i świadczeń"));
      EXPECT_TRUE(FindCtrl(&d, CLeaveReportDlg::kOrderId)->isEnabled());
      Type(d, CLeaveReportDlg::kFirstId, QString::fromStdString(c.first));
      Type(d, CLeaveReportDlg::kLastId, QString::fromStdString(c.last));
      Confirm();
      openAfter = d.isVisible();
      if (openAfter) d.done(IDCANCEL);
    }});
    // True is expected for refused periods too, so it doesn't tell whether a file was made; the
    // count does.
    EXPECT_TRUE(CallFirmOperation(firmcmd::kLeaveReport, call));
    if (c.title.empty()) {
      EXPECT_EQ(answers.lastText(), c.refusal);
      EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
    } else {
      ASSERT_EQ(ProducedFilesOf(0, kFirm).size(), files + 1);
      EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, c.title);
    }
  }
}
