// The benefits window of one employee and year and its payment dialog.
#include "payroll/ui/employees/benefits.h"

#include <QLineEdit>

#include "baseui/ui/browser/browsercommands.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

// Opens the benefits window the way a user does, through the employee window, and checks both what
// it displays and what the benefit table holds.
class BenefitsTest : public PayrollUiTest {
 protected:
  // Initialised with the fixture, so the employee exists before the test body runs, and each test
  // adds her anew.
  std::int32_t ee = AddEmployee("Nowak", "Anna", "85030512345");

  // Amounts are stored in ten-thousandths: gross 1000000 is displayed as 100,00. The period is
  // fixed inside 2024, so only the payment date can place a row in another year.
  void AddPayment(const char* payDate, const char* remark) {
    Run("INSERT INTO benefit (ee_id, pay_date, from_date, thru_date, gross, tax, comment) VALUES "
        "(?, ?, '2024-01-02', '2024-01-20', 1000000, 120000, ?)",
        {dao::Variant(ee), dao::Variant(payDate), dao::Variant(remark)});
  }
  // Returns null when no benefits window is found under the key of this firm, employee and 2024,
  // hence the ASSERT_NE in the tests.
  CBenefitMDI* OpenFromTheEmployeeWindow() {
    CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    EXPECT_NE(employees, nullptr);
    employees->Browser()->Rows().SelectId(ee);
    employees->OnCommand(eecmd::kBenefits);
    return dynamic_cast<CBenefitMDI*>(FindChildFrame(-1, BenefitsWindowKey(kFirm, ee, 2024)));
  }
  static std::vector<QString> Remarks(CBenefitMDI* w) {
    std::vector<QString> out;
    // Browser rows count from 1, so the loop includes GetFilled() itself. Column 5 holds the
    // remark.
    for (int r = 1; r <= w->Browser()->GetFilled(); ++r) out.push_back(w->Browser()->GetCellText(r, 5));
    return out;
  }
  // The dialog typed: payment date, period and remark; confirmed.
  static ScopedModalDriver::Driver Payment(const char* payDate, const char* remark) {
    // The capture copies the pointers, not the text, so the arguments must outlive the driver;
    // string literals do.
    return [=](QDialog& d) {
      Type(d, 2058, QString::fromUtf8(payDate));
      Type(d, 2130, "1500,00");
      Type(d, 2132, "01.12.2024");
      Type(d, 2133, "15.12.2024");
      Type(d, 2134, QString::fromUtf8(remark));
      Confirm();
    };
  }
};

// The dates sit on both edges of the year: 31 December 2023 and 1 January 2025 stay out, 31
// December 2024 is in. The other employee's row falls in 2024, so only the employee filter can
// exclude it.
TEST_F(BenefitsTest, TheWindowShowsTheWorkingYearsPaymentsOfTheEmployee) {
  AddPayment("2023-12-31", "grudzień 2023");
  AddPayment("2024-03-10", "marzec");
  AddPayment("2024-12-31", "grudzień");
  AddPayment("2025-01-01", "styczeń 2025");
  const std::int32_t other = AddEmployee("Adamska", "Ewa");
  Run("INSERT INTO benefit (ee_id, pay_date, from_date, thru_date) VALUES (?, '2024-05-05', '2024-05-01', "
      "'2024-05-02')",
      {dao::Variant(other)});
  CBenefitMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  w->Browser()->Refill();
  EXPECT_EQ(w->GetTitle(), "Wypłaty ZUS Anna Nowak");
  EXPECT_EQ(Remarks(w), (std::vector<QString>{QStringLiteral("marzec"), QStringLiteral("grudzień")}));
  EXPECT_EQ(w->Browser()->GetCellText(1, 1), QStringLiteral("100,00"));
  // A second request activates the open window.
  CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  employees->Browser()->Rows().SelectId(ee);
  employees->OnCommand(eecmd::kBenefits);
  // The two are the employee window and the benefits window; a duplicate would make three.
  EXPECT_EQ(Area()->subWindowList().size(), 2);
}

// One dialog is confirmed three times: with a date of 2025, with a good date while the trigger
// blocks the insert, and with the same input once the trigger is gone.
TEST_F(BenefitsTest, PaymentsOfAnotherYearAreRefusedAndAFailedSaveKeepsWhatWasTyped) {
  CBenefitMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  // The table refuses new rows for a while.
  Run("CREATE TRIGGER benefit_refused BEFORE INSERT ON benefit BEGIN SELECT RAISE(ABORT, 'zablokowane'); END");
  std::vector<std::string> told;
  QString keptRemark;
  bool keptOpen = false;
  // The driver is set up before the command because the modal dialog holds OnCommand until it
  // closes; the results are therefore gathered in locals and checked afterwards.
  ScopedModalDriver driver({[&](QDialog& d) {
    // Payment confirms by itself, so the first refusal has already been told when it returns.
    Payment("01.01.2025", "za grudzień")(d);
    told.push_back(answers.lastText());
    Type(d, 2058, "31.12.2024");
    Confirm();
    told.push_back(answers.lastText());
    keptOpen = d.isVisible();
    keptRemark = FindCtrlAs<QLineEdit>(&d, 2134)->text();
    // Without dropping the trigger the last confirmation would be refused too, and the dialog
    // would stay open.
    Run("DROP TRIGGER benefit_refused");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "Data musi być z roku 2024");
  EXPECT_NE(told[1].find("zablokowane"), std::string::npos) << told[1];
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(keptRemark, QStringLiteral("za grudzień"));
  // A single row shows that neither refused attempt left anything in the table.
  EXPECT_EQ(Count("benefit", ee), 1);
  EXPECT_EQ(Remarks(w), std::vector<QString>{QStringLiteral("za grudzień")});
}

TEST_F(BenefitsTest, DeletingAsksWithNoAsTheDefault) {
  AddPayment("2024-03-10", "marzec");
  CBenefitMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  // No answer is queued here, so the question gets its default and the row must survive; the
  // second deletion has IDYES pushed first.
  w->OnCommand(ID_LIST_DELETE);
  EXPECT_EQ(answers.lastText(), "Czy usunąć zaznaczoną pozycję?");
  EXPECT_EQ(Count("benefit", ee), 1);
  answers.Push(IDYES);
  w->OnCommand(ID_LIST_DELETE);
  EXPECT_EQ(Count("benefit", ee), 0);
  // With the last row deleted there is nothing left to edit, so the command must be off.
  EXPECT_FALSE(w->IsCommandEnabled(ID_LIST_EDIT));
}

}  // namespace
