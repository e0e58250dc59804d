#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "documents/closing/monthclosing.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/ui/lists/payrollmdi.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

std::string Cat(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}

class PayrollWindowTest : public PayrollUiTest {
 protected:
  PayrollWindowTest() {
    StorePublicParms();
    const struct {
      std::string surname, pesel, pay;
    } people[] = {{"Nowak", "85030512345", "6000,00"}, {"Adamska", "", "4800,00"}};
    for (const auto& p : people) {
      EeRec r;
      r.nazwisko = p.surname;
      r.imie1 = std::string("Anna");
      r.PESEL = p.pesel;
      r.kod_kraju = std::string("PL");
      r.grupa = std::string("A");
      const std::int32_t id = AddEmployee(r);
      EmploymentRec e;
      e.SetDefaults();
      e.from_date = MakePackedDate(2023, 1, 1);
      e.wynagr = Amt(p.pay.c_str());
      EXPECT_TRUE(SaveEmployments(kFirm, id, {e}));
    }
  }
  ~PayrollWindowTest() override { SetColorScheme(0); }

  static PayrollWindowArgs Args() {
    PayrollWindowArgs a;
    a.firmId = kFirm;
    a.shortName = "Piekarnia Żytnia";
    a.alias = "PIEK";
    a.year = 2024;
    a.month = 5;
    return a;
  }
  static void Shoot(const QString& name, QWidget* window) {
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(
        window, QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-") + name + QStringLiteral(".png")));
  }
};

}  // namespace

TEST_F(PayrollWindowTest, CreatesTheListDeletesByKeyAndRefusesOnceTheMonthIsClosed) {
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), Cat({"Lista płac za ", CMonth(2024, 5).Format(true), " (wypłata ",
                               FormatPackedDate(MakePackedDate(2024, 5, 31), true), "), firma: Piekarnia Żytnia"}));
  // The default reference is stored when the window first opens.
  PayRefTable refs(kFirm);
  bool found = false;
  ASSERT_TRUE(refs.PayoutDateOf(2024, 5, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(OpenPayrollWindow(Args()), w);  // activated, not a second one

  EXPECT_FALSE(w->IsCommandEnabled(paycmd::kRecalculate));
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  EXPECT_TRUE(w->IsCommandEnabled(paycmd::kRecalculate));
  for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
    SetColorScheme(scheme.isEmpty() ? 0 : 1);
    Shoot(QStringLiteral("list") + scheme, w);
  }

  // Del on the first row (Adamska, kept under the "*" key), answered Yes.
  w->Browser()->GoFirst();
  w->Browser()->setFocus();
  answers.Push(IDYES);
  kalder::testing::SendKey(w->Browser(), Qt::Key_Delete);
  EXPECT_EQ(answers.lastText(), "Czy usunąć zaznaczoną pozycję?");
  ASSERT_EQ(w->Browser()->RowCount(), 1);
  EXPECT_EQ(w->Browser()->Current()->nazwisko, "Nowak");

  // Another workstation closes the month: the next write refuses and the
  // window shows the closed state.
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 5, true));
  answers.Push(IDOK);
  w->OnCommand(paycmd::kCreate);
  EXPECT_EQ(answers.lastText(), Cat({"Miesiąc ", CMonth(2024, 5).Format(true), " jest zamknięty."}));
  EXPECT_EQ(w->Browser()->RowCount(), 1);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->Caption().rfind("Zamknięta lista płac", 0), 0u) << w->Caption();
  for (int id : {paycmd::kCreate, paycmd::kCopyPrevious, paycmd::kRecalculate, paycmd::kDelete,
                 paycmd::kDeleteAll, paycmd::kReAdd, paycmd::kNew})
    EXPECT_FALSE(w->IsCommandEnabled(id)) << id;
  for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
    SetColorScheme(scheme.isEmpty() ? 0 : 1);
    Shoot(QStringLiteral("list-closed") + scheme, w);
  }
}
