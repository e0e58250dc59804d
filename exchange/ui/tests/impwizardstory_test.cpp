// An invoice issued in the invoicing window, written to the XML document
// package and imported through the documents window's "Import..." into its
// month, key by key through the wizard's pages: it appears in the sales
// register, the VAT-7 and the month's JPK_V7 with the invoice's amounts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/text/identifiers.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/grid.h"
#include "documents/closing/monthclosing.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "exchange/docs/package/packagewriter.h"
#include "exchange/ui/impwizard.h"
#include "exchange/ui/tests/impwizardtest.h"
#include "firms/taxoffice.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/exportsource.h"
#include "invoicing/window/invoicecommandids.h"
#include "jpk/v7/v7document.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

using namespace impwizard;
using namespace invoicing_ui_test;
using kalder::testing::ScopedModalDriver;

class ImportWizardStory : public InvUiTest {
 protected:
  ImportWizardStory() { RegisterDocumentImportCommands(); }
  ~ImportWizardStory() override { UnregisterDocumentsCommands(); }

  void RunImport(int month) { RunImportCommand(firmId, doccmd::kImport, month); }

  // Drives the full wizard: the format picked with the arrow keys on the
  // type page, the file's path typed on the file page; the final page is
  // looked at and finished with Enter.
  static ScopedModalDriver::Driver TypeThrough(int format, std::string path,
                                               std::function<void(CImpWizard&)> atEnd) {
    return [format, path, atEnd](QDialog& d) {
      auto& w = dynamic_cast<CImpWizard&>(d);
      ASSERT_EQ(w.GetActivePage(), w.TypePage());
      auto* combo = FindCtrlAs<QComboBox>(&w, ImpPgType::kCombo);
      // The window comes to the front with the format's combo focused.
      ASSERT_EQ(w.focusWidget(), combo);
      kalder::testing::FocusWidget(combo);
      kalder::testing::SendKey(combo, Qt::Key_Home);
      for (int i = 0; i < format; ++i) kalder::testing::SendKey(combo, Qt::Key_Down);
      kalder::testing::SendKey(&w, Qt::Key_Return);
      ASSERT_EQ(w.GetActivePage(), w.DirPage());
      auto* text = FindCtrlAs<QLineEdit>(&w, ImpPgDir::kText);
      ASSERT_TRUE(text->hasFocus()) << "the file's field takes the keys";
      text->selectAll();
      kalder::testing::TypeText(text, QString::fromStdString(path));
      kalder::testing::SendKey(&w, Qt::Key_Return);
      ASSERT_EQ(w.GetActivePage(), w.EndPage());
      if (atEnd) atEnd(w);
      kalder::testing::SendKey(&w, Qt::Key_Return);
    };
  }
};

TEST_F(ImportWizardStory, AnIssuedInvoiceExportedAndImportedReachesTheRegisterTheVat7AndTheJpk) {
  // Issued today, 20 March 2024, in the invoicing window: 2 × 500,00 at 23 %.
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  {
    ScopedModalDriver driver;
    driver.Push([&](QDialog& q) {
      auto& d = dynamic_cast<CFakDlg&>(q);
      Text(d, 4803, "5260250995");
      Text(d, 4804, "Nabywca sp. z o.o.");
      Text(d, 4805, "ul. Prosta 1, 00-001 Warszawa");
      d.EditLine();
      d.OnCommand(IDOK);
    });
    driver.Push([&](QDialog& q) {
      Ctl<Fixedit>(q, 4417)->SetText(QStringLiteral("Montaż instalacji"));
      Amount(q, 4408, 2);
      Amount(q, 4410, 500);
      dynamic_cast<CLineItemDlg&>(q).OnCommand(IDOK);
    });
    window->OnCommand(invcmd::kNewVatInvoice);
    ASSERT_EQ(driver.unexpected(), 0);
  }
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM Invoice"), 1);
  ASSERT_EQ(window->Browser()->CurrentRow()->total, A(1230));

  // Written to the XML document package as the export writes it.
  const std::string package = folder.file("faktury.xml");
  CInvoiceSrc src(*db, 4, 0, "", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31),
                  static_cast<std::uint16_t>(2024 * 12 + 2));
  ASSERT_EQ(WriteXmlDocumentPackage(package, src, 2024 * 12 + 2, false, 2, 2), PackageWriteResult::kWritten);

  // A closed month refuses the import before the wizard opens.
  ASSERT_TRUE(SetMonthClosedForDocuments(firmId, 2024, 3, true));
  {
    ScopedModalDriver driver;
    RunImport(3);
    EXPECT_EQ(answers.lastText(), "Miesiąc jest zamknięty - nie można importować.");
    EXPECT_TRUE(driver.runs().empty());
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 0);
  ASSERT_TRUE(SetMonthClosedForDocuments(firmId, 2024, 3, false));

  {
    ScopedModalDriver driver;
    driver.Push(TypeThrough(kPackage, package, [](CImpWizard& w) {
      CImpDokListBox* list = w.EndPage()->List();
      ASSERT_EQ(list->count(), 1);
      EXPECT_FALSE(list->item(0)->isSelected());
      EXPECT_EQ(FindCtrlAs<QLabel>(&w, ImpPgEnd::kCount)->text(), QStringLiteral("(wszystkich jest 1, wadliwych: 0)"));
      CGrid* grid = w.EndPage()->Grid();
      EXPECT_EQ(grid->GetCellText(8, 0), QStringLiteral("podstawowa"));
      EXPECT_EQ(grid->GetCellText(8, 2), QString::fromUtf8("1\u00a0000,00"));
      EXPECT_EQ(grid->GetCellText(8, 3), QStringLiteral("230,00"));
      EXPECT_EQ(grid->GetCellText(10, 2), QString::fromUtf8("1\u00a0000,00"));
      EXPECT_EQ(grid->GetCellText(10, 3), QStringLiteral("230,00"));
    }));
    RunImport(3);
    ASSERT_EQ(driver.runs().size(), 1u);
    EXPECT_EQ(driver.timeouts(), 0);
  }
  // The sales register, the VAT-7 and the month's JPK_V7 carry the invoice.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 1);
  EXPECT_EQ(Scalar("SELECT SUM(RegAmt) FROM SR"), 1230);
  Vat7Form f;
  f.firmId = firmId;
  f.year = 2024;
  f.firstMonth = f.lastMonth = 3;
  f.edition = Vat7EditionForPeriod(2024, 3);
  ASSERT_TRUE(ComputeVat7FromRegisters(f));
  EXPECT_EQ(f.r[9], A(1000));
  EXPECT_EQ(f.r[10], A(230));
  // What the JPK_V7 needs of the firm besides its books.
  FillTaxOffices(*GetMainDatabase(), {{"1471", "Urząd Skarbowy Warszawa-Mokotów"}});
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  firm.SetTaxOffice("Urząd Skarbowy Warszawa-Mokotów");
  firm.SetLongEmail("biuro@przyklad.pl");
  firm.SetFlag(firmflag::kLegalPerson, true);
  ASSERT_TRUE(firm.Save());
  V7Document v7(firmId, 2024, 3, false);
  ASSERT_TRUE(v7.BuildFromBooks(false)) << answers.lastText();
  ASSERT_EQ(v7.rows().Count(V7RowStore::kBooksSales), 1);
  SprzedazRow row;
  ASSERT_TRUE(v7.rows().Get(V7RowStore::kBooksSales, 0, row));
  EXPECT_EQ(row.K(19), A(1000));
  EXPECT_EQ(row.K(20), A(230));
  EXPECT_EQ(DigitsOnly(row.number), "5260250995");
  EXPECT_EQ(row.issueDate, MakePackedDate(2024, 3, 20));

  // Imported again: the same invoice is marked similar and left out.
  {
    ScopedModalDriver driver;
    driver.Push(TypeThrough(kPackage, package, [](CImpWizard& w) {
      CImpDokListBox* list = w.EndPage()->List();
      ASSERT_EQ(list->count(), 1);
      EXPECT_TRUE(list->item(0)->isSelected());
      EXPECT_EQ(list->Document(0).result.similar, 1);
      EXPECT_TRUE(FindCtrl(&w, ImpPgEnd::kSimilarText)->isVisibleTo(&w));
    }));
    RunImport(3);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 1);
  // The settings written back after the run.
  EXPECT_EQ(GetUserIniInt("Import", "Type", 0), kPackage + 1);
  EXPECT_EQ(GetUserIniString("Import", "Dir", ""), package);
}

}  // namespace
