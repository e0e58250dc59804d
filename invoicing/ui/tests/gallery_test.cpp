// Pictures of the invoicing windows and dialogs in the light and the dark
// scheme, written to gallery/ in the build folder.
#include <QApplication>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/testing/render.h"
#include "documents/payments/receiptdata.h"
#include "invoicing/model/correction.h"
#include "invoicing/ui/dialogs/clipboarddlg.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/invseldlg.h"
#include "invoicing/ui/dialogs/korektadlg.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/dialogs/notesdlg.h"
#include "invoicing/ui/dialogs/paramdlg.h"
#include "invoicing/ui/dialogs/seriesdlg.h"
#include "invoicing/ui/goods/itembrodlg.h"
#include "invoicing/ui/goods/itemdlg.h"
#include "invoicing/ui/payments/agedrecvdlg.h"
#include "invoicing/ui/payments/pay4invdlg.h"
#include "invoicing/ui/payments/paywizard.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/ui/window/recoverydlg.h"
#include "invoicing/window/invoicecommandids.h"

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;
using namespace invoicing_ui_test;
using invoicing_test::Line;

namespace {

// Open items of one buyer and a payment on account, for the wizard.
class SampleReceipts : public CReceiptData {
 public:
  SampleReceipts(std::int32_t firmId) : CReceiptData(1, firmId) {
    contractorId = "PL5260250995";
    contractorName = "Nabywca O'Brien sp. z o.o.";
  }
  bool Collect() override {
    // Emptied first, so that a second call leaves three items and one payment instead of doubling
    // them.
    ClearLists();
    for (int i = 1; i <= 3; ++i) {
      ReceiptItem item;
      item.id = i;
      item.number = std::to_string(i) + "/03/2024";
      item.date = MakePackedDate(2024, 3, 4 * i);
      item.currency = "PLN";
      item.amount = A(615 * i);
      // The open amounts come to 615, 1130 and 1845: only the second item is partly paid, by 100.
      item.open = A(615 * i - (i == 2 ? 100 : 0));
      items.push_back(item);
    }
    OnAccountPayment p;
    p.date = MakePackedDate(2024, 3, 1);
    p.amount = A(500);
    p.currency = "PLN";
    p.method = 1;
    onAccount.push_back(p);
    return true;
  }
};

class GalleryTest : public InvUiTest {
 protected:
  // The scheme outlives a test, so it is put back here and not at the end of the test body, which
  // a failed ASSERT leaves early.
  ~GalleryTest() override { SetColorScheme(0); }

  // The shot's own preparation, then the events it left pending.
  static std::function<void(QDialog&)> Prepared(const std::function<void(QDialog&)>& before) {
    // The callback is copied into the returned function, which may run after the caller's argument
    // is gone. An empty one is skipped, and only the pending events are run.
    return [before](QDialog& d) {
      if (before) before(d);
      QApplication::processEvents();
    };
  }

  // Runs the dialog and writes its picture while it is shown.
  template <class Dialog>
  void Shoot(Dialog& dialog, const QString& name, int scheme, const std::function<void(QDialog&)>& before = {}) {
    // DoModal blocks until the dialog closes, so preparing and picturing it happen inside
    // ShootModal. A false result fails the test under the picture's name but lets the remaining
    // pictures go on.
    EXPECT_TRUE(kalder::testing::ShootModal([&] { dialog.DoModal(); }, Gallery(name, scheme), Prepared(before)))
        << name.toStdString();
  }

  // The next modal dialog a command opens, pictured.
  void ShootCommand(CInvoicesMDI& window, int command, const QString& name, int scheme,
                    const std::function<void(QDialog&)>& before = {}) {
    EXPECT_TRUE(kalder::testing::ShootModal([&] { window.OnCommand(command); }, Gallery(name, scheme),
                                            Prepared(before)))
        << name.toStdString();
  }

  // Returns the ID of the first of the four. The test reaches the second as that ID plus 1, so
  // they must be stored one after another with nothing in between.
  std::int32_t StoreInvoices() {
    std::int32_t first = 0;
    const char* buyers[] = {"Nabywca O'Brien sp. z o.o.", "Przedsiębiorstwo Handlowe Łączność Sp. z o.o.",
                            "Zakład Usługowy Żuraw", "Hurtownia Świętokrzyska S.A."};
    for (int i = 1; i <= 4; ++i) {
      // Invoice i is dated 2i March and has i cables at 100 and one service at 350.50; the third
      // alone passes 1 as the service line's last argument.
      ClipInvoice doc = invoicing_test::Invoice(
          CDate(2024, 3, 2 * i), i,
          {Line("5901234123457", "Kabel zasilający 2 m", i, 100, 0),
           Line("", "Montaż instalacji elektrycznej w lokalu użytkowym", 1, 350, 5000, i == 3 ? 1 : 0)});
      doc.name = buyers[i - 1];
      const std::int32_t id = Store(doc);
      if (!first) first = id;
    }
    return first;
  }
};

TEST_F(GalleryTest, EveryWindowAndDialogInBothSchemes) {
  const std::int32_t invoiceId = StoreInvoices();
  ItemRecord item;
  item.code = "5901234123457";
  item.stock = true;
  item.quantity = 120;
  item.description = SplitDescription("Kabel zasilający 2 m");
  item.prices[0] = A(100);
  item.prices[1] = A(95);
  AddItem(item);
  // A correction of the first invoice.
  {
    CorrectionDoc correction;
    correction.type = 2;
    correction.applyToId = invoiceId;
    correction.issueDate = CDate(2024, 3, 15);
    correction.reason = "zwrot towaru";
    // Date and number repeat those of the first stored invoice, 2 March and 1, to which applyToId
    // points.
    correction.applyDate = CDate(2024, 3, 2);
    correction.applyNumber = 1;
    correction.nip = "5260250995";
    correction.name = "Nabywca O'Brien sp. z o.o.";
    correction.number = 1;
    // Fills items from the corrected invoice, so it has to run before items[0] is touched.
    ASSERT_TRUE(ReadCorrectedDocument(*db, correction, true));
    correction.items[0].after.quantity = 0;
    // Worked out from before and after, so the new quantity must already be set.
    correction.items[0].changed = CorrectionChangedFlags(correction.items[0].before, correction.items[0].after, false);
    CorrectionSaveRequest request;
    request.doc = &correction;
    request.isNew = true;
    // Saved once, ahead of the loop, so both schemes picture the same documents.
    ASSERT_EQ(SaveCorrection(*db, request).result, InvoiceSaveResult::kSaved);
  }

  for (int scheme : {0, 2}) {
    // Set before the window is opened, so that it and the dialogs are built in the scheme being
    // pictured.
    SetColorScheme(scheme);
    CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
    ASSERT_NE(window, nullptr);
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(RenderToPng(window, Gallery("window", scheme)));

    // The commands below act on the current row: the second invoice, which unlike the first has no
    // correction yet.
    ASSERT_TRUE(window->Browser()->ShowDocument(invoiceId + 1));
    ShootCommand(*window, invcmd::kEdit, "fakdlg", scheme);
    ShootCommand(*window, invcmd::kNewProForma, "fakdlg-proforma", scheme);
    ShootCommand(*window, invcmd::kCorrect, "korektadlg", scheme);
    {
      // Two dialogs nest here: CorrectLine opens the line's dialog and returns once the second
      // handler has closed it, after which the first handler cancels the correction. With both
      // cancelled, the invoice is still uncorrected for the next scheme.
      ScopedModalDriver driver;
      bool written = false;
      driver.Push([&](QDialog& q) {
        dynamic_cast<KorektaDlg&>(q).CorrectLine();
        q.done(IDCANCEL);
      });
      driver.Push([&](QDialog& q) {
        // Lets pending layout and painting finish, or the picture could show a half-drawn dialog.
        QApplication::processEvents();
        written = RenderToPng(&q, Gallery("lncordlg", scheme));
        q.done(IDCANCEL);
      });
      window->OnCommand(invcmd::kCorrect);
      EXPECT_TRUE(written);
    }
    {
      LineDialogInputs in;
      in.firmId = firmId;
      in.db = db;
      in.obligationDate = MakePackedDate(2024, 3, 20);
      CLineItemDlg dlg(in, Line("5901234123457", "Kabel zasilający 2 m", 3, 100, 0));
      Shoot(dlg, "lineitemdlg", scheme);
    }
    {
      CItemDlg dlg(true, firmId, *db, nullptr, 2);
      dlg.item = item;
      Shoot(dlg, "itemdlg", scheme);
    }
    {
      CItemBroDlg dlg(firmId, *db, MakePackedDate(2024, 3, 20), CurrencyRate(), true, 2, 0, 0);
      Shoot(dlg, "itembrodlg", scheme);
    }
    {
      InvSelDlg dlg;
      dlg.firmId = firmId;
      dlg.year = 2024;
      dlg.kind = 0;
      Shoot(dlg, "invseldlg", scheme);
    }
    {
      ClipboardDlg dlg(firmId, "", false, CDate(2024, 1, 1), CDate(2024, 12, 31), *db);
      Shoot(dlg, "clipboarddlg", scheme);
    }
    {
      CAgedRecvDlg dlg(*db, firmId);
      Shoot(dlg, "agedrecvdlg", scheme);
    }
    {
      InvoicePaymentContext pc;
      pc.number = "2";
      CPay4InvDlg dlg(*db, invoiceId + 1, pc);
      Shoot(dlg, "pay4invdlg", scheme);
    }
    {
      CParamDlg dlg;
      Shoot(dlg, "paramdlg", scheme);
    }
    {
      SeriesDlg dlg({{"A", true, true}, {"EXP", false, false}}, "A");
      Shoot(dlg, "seriesdlg", scheme);
    }
    {
      InvNoteDlg dlg("uwagi", true, "Zapłata przelewem w terminie 14 dni.");
      Shoot(dlg, "notedlg", scheme);
    }
    {
      KsefCheckData check;
      check.fullNumber = "2";
      check.issueDate = CDate(2024, 3, 4);
      check.nip = "5260250995";
      check.currency = "PLN";
      check.gross = A(677.5);
      // A reference into the window's context, so the window has to outlive this block.
      FirmRecord& firm = window->Context().firm;
      RecoveryDlg dlg(firm, *db, invoiceId + 1, "20240320-SE-1234567890-ABCDEF0123-45", check);
      Shoot(dlg, "recoverydlg", scheme);
    }
    {
      SampleReceipts data(firmId);
      ASSERT_TRUE(data.Collect());
      // One flag a page, all false at first, so a page that is never drawn fails the test just as
      // one that cannot be written.
      bool written[4] = {};
      ScopedModalDriver driver({[&](QDialog& q) {
        auto& sheet = dynamic_cast<Base0Sheet&>(q);
        for (int page = 0; page < 4; ++page) {
          // Pages are set directly, without Next, so no field has to be filled in to reach the
          // later ones. Page index 0 gives the file ending in paywizard-1.
          sheet.SetActivePage(page);
          QApplication::processEvents();
          written[page] = RenderToPng(&q, Gallery("paywizard-" + QString::number(page + 1), scheme));
        }
        q.done(IDCANCEL);
      }});
      RunPayWizard(data, nullptr);
      for (bool w : written) EXPECT_TRUE(w);
    }
    // Each pass opens its own window; this one goes before the next scheme is set.
    delete window;
  }
}

}  // namespace
