// Pictures of the document register's windows and dialogs in the light and
// the dark scheme, written to gallery/ in the build folder.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/render.h"
#include "documents/entry/entryflow.h"
#include "documents/posting/docseries.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entrydialogs.h"
#include "documents/ui/payments/paymentdlgs.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/vouchers/dwdialogs.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docbrowser.h"
#include "documents/ui/window/docnumbering.h"
#include "documents/ui/window/lockdlg.h"

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;

namespace gallery_test {

// Converts to raw units of 1/10000, rounded to the nearest with halves away from zero. The added
// half matters for values such as 99.9, which binary cannot hold exactly: the result is 999000
// even if the product falls slightly short.
CAmount A(double v) {
  return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5)));
}

class GalleryTest : public DocUiTest {
 protected:
  // The scheme is set by a free function and would outlast the test. Restoring it in the
  // destructor also covers a test that an ASSERT ends halfway.
  ~GalleryTest() override { SetColorScheme(0); }

  // Runs the dialog and writes its picture while it is shown.
  void Shoot(Base0Dlg& dialog, const QString& name, int scheme,
             const std::function<void(QDialog&)>& before = {}) {
    // The filling is optional, and an empty std::function throws when called, hence the check. The
    // events are processed after the filling so that the picture shows its effect.
    const auto prepare = [&](QDialog& d) {
      if (before) before(d);
      QApplication::processEvents();
    };
    // DoModal is wrapped in a function because it blocks until the dialog closes; the preparing
    // and the picture have to happen while it runs.
    EXPECT_TRUE(kalder::testing::ShootModal([&] { dialog.DoModal(); }, Gallery(name, scheme), prepare))
        << name.toStdString();
  }

  // A document of each register kind, with its posting applied.
  void ShootDocument(std::int32_t firm, int kind, int command, const QString& name, int scheme) {
    // The dialog is built on this month's context, so the month is declared first and is destroyed
    // after the dialog.
    DocumentMonth month;
    ASSERT_TRUE(LoadDocumentMonth(firm, kind, 2024, 3, month));
    DocRecord r;
    r.Init(kind, MakePackedDate(2024, 3, 12), 3);
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::NewDocuments);
    dlg.SetRememberedCommand(command);
    dlg.LoadDocument(r, {}, {});
    Shoot(dlg, name, scheme, [](QDialog& q) {
      auto text = [&](int id, const char* t) {
        // One filling serves all the register kinds. A field that a kind's dialog does not have
        // gives null and is passed over.
        if (auto* e = FindCtrlAs<QLineEdit>(&q, id)) e->setText(QString::fromUtf8(t));
      };
      text(1033, "FV/112/2024");
      text(1134, "5261040828");
      text(1709, "Przedsiębiorstwo Handlowe Łączność Sp. z o.o.");
      text(1135, "00-950 Warszawa, ul. Świętokrzyska 12 m. 4");
      text(1008, "zaliczka");
      if (auto* net = FindCtrlAs<CNumEdit>(&q, 6213)) net->SetAmount(A(1250));
      if (auto* net = FindCtrlAs<CNumEdit>(&q, 6219)) net->SetAmount(A(99.9));
      if (auto* amount = FindCtrlAs<CNumEdit>(&q, 1066)) {
        // Filled last, and only if it can be edited and is still zero, so an amount the dialog has
        // derived from the net amounts above is not overwritten.
        if (amount->isEnabled() && amount->GetAmount().IsZero()) amount->SetAmount(A(480));
      }
    });
  }
};

TEST_F(GalleryTest, EveryWindowAndDialogInBothSchemes) {
  const std::int32_t firm = MakeFirm("Sklep Alfa", "7740001454");
  // A few documents for the windows.
  {
    // The tables are open in this block only. They are closed, and the database reference is
    // dropped, before any window is opened on the same firm.
    DbRef ref;
    OpenFirmDatabase(ref, firm);
    DocTables t;
    t.Open(*ref.GetDatabase());
    DocSeries series(t, regkind::kBookVat, firm, 2024, 3, false);
    for (int i = 1; i <= 4; ++i) {
      DocRecord r;
      // The dates are the 2nd, 4th, 6th and 8th of March. Odd numbers are made out to a buyer and
      // even ones to a supplier, so the list shows both sorts.
      r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 2 * i), 1);
      r.group = static_cast<std::uint8_t>(i % 2 ? 1 : 4);
      r.subKind = static_cast<std::uint8_t>(i % 2 ? 1 : 3);
      // With the VAT on the next line this keeps a 23 % rate: 100 and 23 for the first document,
      // 400 and 92 for the fourth.
      r.netBasic = A(100 * i);
      r.vatBasic = A(23 * i);
      // The totals must be computed after the net and the VAT are set, because GrossTotal is
      // passed to the register line below.
      r.ComputeTotals();
      r.SetNumber("FV/" + std::to_string(i) + "/2024");
      r.SetContractorName(i % 2 ? "Odbiorca S.A." : "Dostawca Sp. z o.o.");
      r.SetContractorNip("5261040828");
      r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
      r.SetDescriptionFromKind();
      // A single register line takes the whole gross on the VAT date, 123 for the first document.
      series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
    }
    // Add gathers the documents and Save writes them. If it fails, the windows would have nothing
    // to show, so the test stops.
    ASSERT_TRUE(series.Save());
    t.Close();
  }
  // Everything below is built again after the scheme is set. The scheme is also part of the
  // picture's name, so the second round does not replace the pictures of the first.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    ShootDocument(firm, 1, 33006, "docdlg-kind1", scheme);
    ShootDocument(firm, 2, 33000, "docdlg-kind2", scheme);
    ShootDocument(firm, 3, 33012, "docdlg-kind3", scheme);
    ShootDocument(firm, 4, 33005, "docdlg-kind4", scheme);
    {
      PlnDlg dlg;
      // Keyed by control number. The figures agree with one another: 23 % of 5375 is 1236.25, and
      // together they make 6611.25.
      dlg.amounts = {{6213, A(5375)}, {6214, A(1236.25)}, {6215, A(6611.25)},
                     {6271, A(5375)}, {6272, A(1236.25)}, {6273, A(6611.25)}};
      // Given as finished text: half of 1236.25 is 618.125, shown as 618,13.
      dlg.deductedVat = "618,13";
      dlg.bookPart = "4 031,25";
      Shoot(dlg, "plndlg", scheme);
    }
    {
      CDocEntryDlg dlg;
      dlg.settings = EntrySettings{};
      Shoot(dlg, "docentrydlg", scheme);
    }
    {
      ExchangeDiffContext context;
      context.firmName = "Sklep Alfa";
      PaymentExDlg dlg(context, MakePackedDate(2024, 3, 12), "EUR", kEurRate, false, true);
      dlg.date = MakePackedDate(2024, 3, 20);
      dlg.amount = A(500);
      dlg.currency = "EUR";
      dlg.eventRate = kEurRate;
      dlg.paymentRate = 431004;
      dlg.form = 1;
      Shoot(dlg, "paymentexdlg", scheme);
    }
    for (int kind : {2, 4}) {
      FirmRecord record;
      record.Load(firm);
      // Created with new and deleted by hand at the end of the pass, so that no window of one kind
      // or scheme is left when the next is drawn.
      auto* window = new CFrmDocuments(firm, record, 2024, 3, kind, 1);
      ASSERT_TRUE(window->Create());
      window->resize(1100, 420);
      window->show();
      QApplication::processEvents();
      window->Browser()->ShowFirst();
      // Moves the selection to the second row, so the picture shows ordinary and selected rows
      // together.
      window->Browser()->LineDown();
      QApplication::processEvents();
      EXPECT_TRUE(RenderToPng(window, Gallery(QStringLiteral("window-kind%1").arg(kind), scheme)));
      delete window;
    }
    {
      LockDlg dlg(firm, "Sklep Alfa");
      Shoot(dlg, "lockdlg", scheme);
    }
    {
      DbRef ref;
      OpenFirmDatabase(ref, firm);
      // The voucher table belongs to a year, 2024 giving DW24, and must exist before it is opened
      // by name on the next line.
      EnsureVoucherTable(*ref.GetDatabase(), 2024);
      auto table = ref.GetDatabase()->OpenRecordset("DW24", platform::dao::dbOpenTable);
      // An index can be set only on a recordset opened as a table, which is why dbOpenTable is
      // used.
      table.SetIndex("Index1");
      CDwDlg dlg(firm, 2024, table, 0);
      Shoot(dlg, "dwdlg", scheme, [](QDialog& q) {
        auto& d = dynamic_cast<CDwDlg&>(q);
        VoucherItem item;
        item.unit = "szt.";
        item.price = A(12.5);
        item.quantity = 4;
        item.account = "401-01";
        item.lines = {"Materiały biurowe", "zakup bez faktury", ""};
        auto& items = d.List()->MutableItems();
        items.push_back(item);
        // push_back stored a copy, so the same variable is changed into the second item. What is
        // not set again carries over, here the account 401-01.
        item.lines = {"Przejazd prywatnym samochodem", "", ""};
        item.unit = "km";
        item.price = A(1.15);
        item.quantity = 120;
        items.push_back(item);
        // The items were put straight into the list's data, so the rows and the totals have to be
        // refreshed by hand. The two items come to 4 × 12.5 = 50 and 120 × 1.15 = 138.
        d.List()->Refill(0);
        d.Recompute();
      });
      CDwItemDlg item(firm, 4);
      item.item.unit = "szt.";
      item.item.price = A(12.5);
      item.item.quantity = 4;
      item.item.lines = {"Materiały biurowe", "zakup bez faktury", ""};
      Shoot(item, "dwitemdlg", scheme);
    }
    {
      CDwiLkpDlg dlg(firm, true);
      Shoot(dlg, "dwilkpdlg", scheme);
    }
    {
      CDokNrSetupDlg dlg("Sklep Alfa");
      dlg.format = "/";
      Shoot(dlg, "dlg219", scheme);
      CDNSTDlg test("/");
      Shoot(test, "dlg254", scheme, [](QDialog& q) {
        dynamic_cast<CDNSTDlg&>(q).NumberEdit()->setText(QStringLiteral("FV/123/2024"));
      });
    }
  }
}

}  // namespace gallery_test
