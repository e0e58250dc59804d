// The correction dialog asks a raising correction whether its cause existed
// at the sale (art. 29a ust. 17 of the VAT act): the box is there only for
// a correction that raises, unticked; ticked it books the correction with
// the sale it corrects (TypKorekty 1), else with its own date (2).
#include <clocale>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/testing/uiactions.h"
#include "invoicing/ui/dialogs/korektadlg.h"
#include "invoicing/ui/dialogs/lncordlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeInto;
using kalder::testing::TypeText;
using namespace invoicing_ui_test;

namespace {

class CorrectionDialogTest : public InvUiTest {};

TEST_F(CorrectionDialogTest, ARaisingCorrectionIsAskedWhetherItsCauseExistedAtTheSale) {
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    const char* price;  // typed over the line's price
    bool enabled;       // the box may be ticked
    std::int64_t stored;
  } cases[] = {
      {"raised: asked, ticked with Space", "110", true, 1},
      {"lowered: not asked, Space changes nothing", "90", false, 2},
  };
  std::int32_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t invoice = Store(invoicing_test::Invoice(
        CDate(2024, 3, 4), ++number, {invoicing_test::Line("", "Usługa", 1, 100, 0)}));
    window->Browser()->RefillRows();
    ScopedMsgBoxAnswers answers({IDNO});
    ScopedModalDriver driver;
    driver.Push([&](QDialog& q) {
      auto& d = dynamic_cast<KorektaDlg&>(q);
      auto* box = Ctl<CheckBox>(d, KorektaDlg::kCauseAtSaleId);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isVisible());
      EXPECT_FALSE(box->isEnabled()) << "nothing corrected yet";
      d.CorrectLine();
      EXPECT_EQ(box->isEnabled(), c.enabled);
      EXPECT_FALSE(box->isChecked()) << "no is the default";
      FocusWidget(box);
      SendKey(box, Qt::Key_Space);
      EXPECT_EQ(box->isChecked(), c.enabled);
      d.OnCommand(IDOK);
    });
    driver.Push([&](QDialog& q) {
      TypeInto(q, 3854, "");
      SendKey(&q, Qt::Key_A, Qt::ControlModifier);
      TypeText(&q, QString::fromUtf8(c.price));
      dynamic_cast<CLnCorDlg&>(q).OnCommand(IDOK);
    });
    ASSERT_TRUE(window->Browser()->ShowDocument(invoice));
    window->OnCommand(invcmd::kCorrect);
    ASSERT_EQ(driver.unexpected(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice WHERE ApplyToID = " + std::to_string(invoice)),
              1);
    EXPECT_EQ(Scalar("SELECT TypKorekty FROM Invoice WHERE ApplyToID = " + std::to_string(invoice)),
              c.stored);
  }
}

// The lines of a correction show a quantity of 2,5 and a price of 12,3456
// with their decimals where the program runs with the Polish locale (2,5
// showed as "3"), before the correction and after it.
TEST_F(CorrectionDialogTest, TheLinesShowQuantitiesAndPricesWithTheirDecimals) {
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  InvLine goods = invoicing_test::Line("", "Towar", 2.5, 12, 3456);
  const std::int32_t invoice = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 1, 100, 0), goods}));
  window->Browser()->RefillRows();
  ScopedMsgBoxAnswers answers({IDNO});
  ScopedModalDriver driver;
  driver.Push([&](QDialog& q) {
    auto& d = dynamic_cast<KorektaDlg&>(q);
    const CCorrLBox& list = *d.List();
    EXPECT_EQ(list.CellText(goods, 6), QStringLiteral("2,5"));
    EXPECT_EQ(list.CellText(goods, 4), QStringLiteral("12,3456"));
    EXPECT_EQ(list.CellText(goods, 7), QStringLiteral("30,86"));
    EXPECT_EQ(list.CellText(invoicing_test::Line("", "Usługa", 1, 100, 0), 6), QStringLiteral("1,0"));
    SendKey(&d, Qt::Key_Escape);
  });
  ASSERT_TRUE(window->Browser()->ShowDocument(invoice));
  window->OnCommand(invcmd::kCorrect);
  std::setlocale(LC_NUMERIC, locale.c_str());
  EXPECT_EQ(driver.unexpected(), 0);
}

}  // namespace
