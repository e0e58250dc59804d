// Invoices driven through the window as a user would: a VAT invoice entered
// with a line by its bar code and one by the line dialog, a second window of
// the same documents following, a correction of a line, the refusal to
// delete a corrected invoice, and both printouts.
#include <QApplication>
#include <QFile>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/numedit.h"
#include "invoicing/model/correction.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/korektadlg.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/dialogs/linelistbox.h"
#include "invoicing/ui/dialogs/lncordlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"

using kalder::testing::ScopedModalDriver;
using namespace invoicing_ui_test;

namespace {

constexpr const char* kBarcode = "5901234123457";

class InvoicingStoryTest : public InvUiTest {
 protected:
  void SetUp() override {
    ItemRecord item;
    item.code = kBarcode;
    item.stock = true;
    item.quantity = 10;
    item.description = SplitDescription("Kabel zasilający 2 m");
    item.prices[0] = A(100);
    AddItem(item);
  }
};

TEST_F(InvoicingStoryTest, AnInvoiceIsEnteredCorrectedAndPrinted) {
  ScopedMsgBoxAnswers answers;
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  // A second window over the same documents (another workstation's view).
  auto* other = new CInvoicesMDI(firmId, "", false, 2024);
  other->SetFirm(window->Context().firm);
  ASSERT_TRUE(other->Create());
  EXPECT_FALSE(window->Browser()->HasRows());

  ScopedModalDriver driver;
  driver.Push([&](QDialog& q) {
    auto& d = dynamic_cast<CFakDlg&>(q);
    Text(d, 4803, "5260250995");
    Text(d, 4804, "Nabywca O'Brien sp. z o.o.");
    Text(d, 4805, "ul. Prosta 1, 00-001 Warszawa");
    // The bar code typed into the list, then Enter.
    for (const char* c = kBarcode; *c; ++c) d.TypeIntoList(0, QString(QLatin1Char(*c)));
    d.TypeIntoList(Qt::Key_Return, {});
    ASSERT_EQ(d.Lines()->Lines().size(), 1u);
    // A service through the line dialog.
    d.Lines()->Select(1);
    d.EditLine();
    d.OnCommand(IDOK);
  });
  driver.Push([&](QDialog& q) {
    Ctl<Fixedit>(q, 4417)->SetText(QStringLiteral("Montaż instalacji"));
    Amount(q, 4408, 2);
    Amount(q, 4410, 50);
    dynamic_cast<CLineItemDlg&>(q).OnCommand(IDOK);
  });
  window->OnCommand(invcmd::kNewVatInvoice);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  ASSERT_EQ(driver.unexpected(), 0);

  ASSERT_TRUE(window->Browser()->HasRows());
  const InvoiceRowState* row = window->Browser()->CurrentRow();
  EXPECT_EQ(row->number, 1);
  EXPECT_EQ(row->total, A(246));  // (100 + 2 × 50) × 1,23
  EXPECT_EQ(ReadItem(kBarcode).quantity, 9);
  // The other window took the new invoice.
  QApplication::processEvents();
  ASSERT_TRUE(other->Browser()->HasRows());
  EXPECT_EQ(other->Browser()->CurrentRow()->id, row->id);
  const std::int32_t invoiceId = row->id;

  // The bar-code line corrected to 3 pieces returned... to 1 piece less.
  driver.Push([&](QDialog& q) {
    auto& d = dynamic_cast<KorektaDlg&>(q);
    Text(d, 1296, "zwrot towaru");
    d.CorrectLine();
    d.OnCommand(IDOK);
  });
  driver.Push([&](QDialog& q) {
    if (auto* qty = Ctl<CNumEdit>(q, 3855)) qty->SetDouble(0);
    dynamic_cast<CLnCorDlg&>(q).OnCommand(IDOK);
  });
  window->OnCommand(invcmd::kCorrect);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  ASSERT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(ReadItem(kBarcode).quantity, 10);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice WHERE ApplyToID = " + std::to_string(invoiceId)), 1);
  const std::int32_t correctionId =
      static_cast<std::int32_t>(Scalar("SELECT ID FROM Invoice WHERE ApplyToID = " + std::to_string(invoiceId)));
  CorrectionDoc correction;
  ASSERT_TRUE(LoadCorrection(*db, correctionId, correction));
  EXPECT_EQ(correction.ComputeTotals().receivable, A(-123));

  // The corrected invoice stays; its correction goes.
  ASSERT_TRUE(window->Browser()->ShowDocument(invoiceId));
  window->OnCommand(invcmd::kDelete);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice WHERE ID = " + std::to_string(invoiceId)), 1);
  EXPECT_NE(answers.lastText().find("korekt"), std::string::npos) << answers.lastText();

  // Both printouts are written and opened.
  opened_.clear();
  window->OnCommand(invcmd::kPrintCurrent);
  ASSERT_TRUE(window->Browser()->ShowDocument(correctionId));
  window->OnCommand(invcmd::kPrintCurrent);
  ASSERT_EQ(opened_.size(), 2u);
  for (const std::string& path : opened_) {
    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path;
    EXPECT_TRUE(pdf.read(5) == "%PDF-") << path;
  }

  answers.Push(IDYES);
  window->OnCommand(invcmd::kDelete);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice WHERE ID = " + std::to_string(correctionId)), 0);
  EXPECT_EQ(ReadItem(kBarcode).quantity, 9);
}

}  // namespace
