// Personal data never reaches standard output or error: the employee
// window's commands run on a distinctive person in a child run of this test
// program, without message windows, and its whole output is searched.
#include <unistd.h>

#include <string>

#include "baseui/ui/dialogs/notedlg.h"
#include "payroll/employees/eedelete.h"
#include "payroll/records/employment.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/payrollui.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "platform/testing/command.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

constexpr const char* kPesel = "92071314764";
constexpr const char* kSurname = "Wrzosowska-Kwiatkiewicz";
constexpr const char* kFirstName = "Eufemia";
constexpr const char* kAccount = "61109010140000071219812874";
constexpr const char* kStreet = "Szmaragdowa";
// The pay, 7 654,32 zł, in every form a text might give it.
const char* const kPayForms[] = {"7654,32", "7 654,32", "7\u00a0654,32", "7654.32", "76543200"};

class PrivacyWorker : public PayrollUiTest {};

// Not a test of its own: the child run of the test below.
TEST_F(PrivacyWorker, DISABLED_RunCommands) {
  const MsgBoxHandler saved = SetMsgBoxHandler({});
  InstallPayrollUi();
  EeRec r;
  r.nazwisko = kSurname;
  r.imie1 = kFirstName;
  r.PESEL = kPesel;
  r.ulica = kStreet;
  r.miejscowosc = "Łódź";
  r.kod_kraju = "PL";
  r.bank_acct = kAccount;
  const std::int32_t id = AddEmployee(r);
  EmploymentRec e;
  e.SetDefaults();
  e.from_date = MakePackedDate(2024, 1, 1);
  e.wynagr = Amt("7654,32");
  e.stanowisko = "Cukiernik";
  ASSERT_TRUE(SaveEmployments(kFirm, id, {e}));
  Run("INSERT INTO payroll (mth, PESEL, ee_id, gross) VALUES (24292, ?, ?, 76543200)",
      {dao::Variant(kPesel), dao::Variant(id)});

  CEmployeeMDI* w = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  ASSERT_NE(w, nullptr);
  auto enter = [](QDialog&) { Confirm(); };
  auto cancel = [](QDialog& d) { d.done(IDCANCEL); };
  ScopedModalDriver driver({
      enter,                        // the sheet, saved
      [](QDialog& d) {              // the notes
        auto& notes = static_cast<CNoteDlg&>(d);
        notes.text = QString::fromUtf8(kSurname);
        notes.OnCommand(IDOK);
      },
      [](QDialog& d) {  // the employments, their contract text
        kalder::testing::ClickButton(&d, QStringLiteral("Zrób RTF"));
        d.done(IDCANCEL);
      },
      cancel,  // the parameter history
      [](QDialog& d) {  // the opening data: no month
        Confirm();
        d.done(IDCANCEL);
      },
      cancel,  // the transfer
  });
  w->OnCommand(eecmd::kEdit);
  w->OnCommand(eecmd::kDelete);  // refused: he is on a payroll list
  w->OnCommand(eecmd::kNotes);
  w->OnCommand(eecmd::kEmployments);
  w->OnCommand(eecmd::kParameters);
  w->OnCommand(eecmd::kOpeningData);
  w->OnCommand(eecmd::kTransfer);
  w->OnCommand(eecmd::kBenefits);
  for (int id : {eecmd::kWorkCertificate, eecmd::kEarningsCertificate, eecmd::kQuestionnaire,
                 eecmd::kContractorStatement})
    w->OnCommand(id);
  EeRec missing;
  EXPECT_FALSE(missing.Load(kFirm, id + 100));
  const MonthIndex may = [] {
    MonthIndex m;
    m.Set(2024, 5);
    return m;
  }();
  ParmsRec parms;
  EXPECT_FALSE(ParmsHistory::Lookup(parms, &may, &may));
  SetMsgBoxHandler(saved);
}

TEST(PayrollPrivacy, NoPersonalDataInTheOutputOfTheEmployeeCommands) {
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  int status = -1;
  const std::string out = kalder::testing::RunCommand(
      std::string("'") + self +
          "' --gtest_also_run_disabled_tests --gtest_filter=PrivacyWorker.DISABLED_RunCommands 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  // The run did show its messages: their captions only.
  EXPECT_NE(out.find("[Kalder]"), std::string::npos) << out;
  for (const char* secret : {kPesel, kSurname, kFirstName, kAccount, kStreet})
    EXPECT_EQ(out.find(secret), std::string::npos) << secret;
  for (const char* pay : kPayForms) EXPECT_EQ(out.find(pay), std::string::npos) << pay;
}

}  // namespace
