// The correction dialog on a 1366 x 768 screen: the rows that each corrected
// line brings (the rate summary, the bank account) never cut it.
#include <QApplication>
#include <QScrollArea>

#include "bank/banks/bankaccounts.h"
#include "baseui/ui/testing/render.h"
#include "invoicing/ui/dialogs/korektadlg.h"
#include "invoicing/ui/dialogs/lncordlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"

using namespace invoicing_ui_test;
using invoicing_test::Line;
using kalder::testing::ScopedModalDriver;

namespace {

class KorektaScreenTest : public InvUiTest {};

// A field is seen whole: inside the page's visible part and the window.
::testing::AssertionResult SeenWhole(QDialog& d, int id) {
  QWidget* w = FindCtrl(&d, id);
  if (!w || !w->isVisibleTo(&d)) return ::testing::AssertionFailure() << id << " not shown";
  const QRect rect(w->mapTo(&d, QPoint(0, 0)), w->size());
  QRect seen = d.rect();
  if (auto* scroll = d.findChild<QScrollArea*>(); scroll && scroll->isAncestorOf(w))
    seen &= QRect(scroll->viewport()->mapTo(&d, QPoint(0, 0)), scroll->viewport()->size());
  if (seen.contains(rect)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << id << " at " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
         << rect.height() << " cut by " << seen.width() << "x" << seen.height();
}

// Three lines corrected one after another, the dialog low on the screen:
// after each one the window lies on the screen and shows its issue date, its
// bank account and its buttons whole.
TEST_F(KorektaScreenTest, ThreeCorrectedLinesKeepTheDialogWholeOnTheScreen) {
  const QRect area(0, 0, 1366, 768);
  SetDialogScreenSize(area.size());
  BankAccount account;
  account.account = "61109010140000071219812874";
  account.currency = "PLN";
  account.description = "rachunek podstawowy w banku";
  ASSERT_TRUE(AddBankAccount(*db, account));
  ClipInvoice doc = invoicing_test::Invoice(CDate(2024, 3, 4), 1,
                                            {Line("", "Kabel zasilający 2 m", 10, 100, 0),
                                             Line("", "Montaż instalacji elektrycznej", 1, 350, 0),
                                             Line("", "Przegląd okresowy instalacji", 2, 120, 0)});
  const std::int32_t invoiceId = Store(doc);
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->ShowDocument(invoiceId));

  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& q) {
    auto& d = dynamic_cast<KorektaDlg&>(q);
    d.move(300, area.bottom() - d.frameGeometry().height() - 10);
    QApplication::processEvents();
    // The command bar's rightmost button (Zamknij), where the mouse goes.
    QWidget* close = d.GetCmdBar().EntryButton(0);
    ASSERT_NE(close, nullptr);
    const QPoint closeAt = close->mapToGlobal(QPoint(0, 0));
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      d.List()->setCurrentRow(row);
      d.CorrectLine();  // the quantity halved in the line's dialog
      QApplication::processEvents();
      EXPECT_TRUE(area.contains(d.frameGeometry()));
      EXPECT_LE(d.height() + DialogCaptionHeight(), area.height());
      for (int id : {1007, 4845, 1282}) EXPECT_TRUE(SeenWhole(d, id));
      EXPECT_EQ(close->mapToGlobal(QPoint(0, 0)), closeAt) << "the command bar stays in place";
    }
    EXPECT_EQ(d.Totals().receivable, A(-(500 + 175 + 120) * 1.23));
    EXPECT_TRUE(kalder::testing::RenderToPng(&d, Gallery("korektadlg-1366x768", 0)));
    d.done(IDCANCEL);
  });
  for (int row = 0; row < 3; ++row) {
    driver.Push([](QDialog& q) {
      auto* qty = Ctl<CNumEdit>(q, 3855);
      qty->SetDouble(qty->GetDouble() / 2);
      dynamic_cast<CLnCorDlg&>(q).OnCommand(IDOK);
    });
  }
  answers.Push(IDNO);  // "Czy zapisać zmiany?"
  window->OnCommand(invcmd::kCorrect);
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(driver.runs().size(), 4u);
}

}  // namespace
