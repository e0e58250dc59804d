// An invoice issued in the invoicing window, exported with the window's
// "E&xport..." and imported through the documents window's "Import..." into
// its month, key by key through both wizards' pages: it appears in the sales
// register, the VAT-7 and the month's JPK_V7 with the invoice's amounts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>

#include "base/dates/month.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/docprepare.h"
#include "documents/record/doctables.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docbrowser.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "exchange/ui/exportcommands.h"
#include "exchange/ui/exportwizard.h"
#include "exchange/ui/impwizard.h"
#include "exchange/ui/tests/impwizardtest.h"
#include "firms/taxoffice.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/exportcommand.h"
#include "invoicing/window/invoicecommandids.h"
#include "jpk/v7/v7document.h"
#include "platform/testing/command.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

using namespace impwizard;
using namespace invoicing_ui_test;
using kalder::testing::ScopedModalDriver;

class ImportWizardStory : public InvUiTest {
 protected:
  ImportWizardStory() { RegisterDocumentImportCommands(); }
  ~ImportWizardStory() override {
    SetInvoicesExportCommand(nullptr);
    SetVoucherExportRunner(nullptr);
    UnregisterDocumentsCommands();
  }

  // A month as the month field shows it under the regional settings.
  static QString MonthText(int year, int month) { return QString::fromStdString(CMonth(year, month).Format(true)); }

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

  // Exported with the invoices window's "E&xport...": March typed as the
  // booking month over the proposed one, Enter, the file's path typed on the
  // file page, Enter.
  InstallExportCommands();
  ASSERT_TRUE(window->IsCommandEnabled(invcmd::kExport));
  const std::string package = folder.file("faktury marzec.xml");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& sheet = dynamic_cast<Base0Sheet&>(d);
      ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), CExportPg1b::kTemplateId);
      auto* month = FindCtrlAs<QComboBox>(&d, CExportPg1b::kMonth);
      // The page comes up with the booking month focused, March proposed on
      // the 20th; the user types it over anyway.
      ASSERT_TRUE(d.focusWidget() == month || d.focusWidget() == month->lineEdit()) << d.focusWidget();
      EXPECT_EQ(month->currentText(), MonthText(2024, 3));
      kalder::testing::FocusWidget(month->lineEdit());
      month->lineEdit()->selectAll();
      kalder::testing::TypeText(month->lineEdit(), MonthText(2024, 3));
      kalder::testing::SendKey(month->lineEdit(), Qt::Key_Return);
      ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), CExportPg2::kTemplateId);
      auto* name = FindCtrlAs<QLineEdit>(&d, CExportPg2::kName);
      ASSERT_EQ(d.focusWidget(), name);
      name->selectAll();
      kalder::testing::TypeText(name, QString::fromStdString(package));
      kalder::testing::SendKey(name, Qt::Key_Return);
    }});
    window->OnCommand(invcmd::kExport);
    ASSERT_EQ(driver.runs().size(), 1u);
    EXPECT_EQ(driver.timeouts(), 0);
  }
  ASSERT_TRUE(std::filesystem::exists(package)) << answers.lastText();
  EXPECT_EQ(GetIniInt(false, firmId, "InvExp", "BookMth", 0), 2024 * 12 + 2);

  // Imported with the documents window's "Import..." of March: refused while
  // the month is closed, before the wizard opens.
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  CFrmDocuments* documents = OpenDocumentsWindow(firmId, firm, 2024, 3, regkind::kBookVat, 0);
  ASSERT_NE(documents, nullptr);
  ASSERT_TRUE(documents->IsCommandEnabled(doccmd::kImport));
  ASSERT_TRUE(SetMonthClosedForDocuments(firmId, 2024, 3, true));
  {
    ScopedModalDriver driver;
    documents->OnCommand(doccmd::kImport);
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
    documents->OnCommand(doccmd::kImport);
    ASSERT_EQ(driver.runs().size(), 1u);
    EXPECT_EQ(driver.timeouts(), 0);
  }
  // The window shows the imported document.
  ASSERT_TRUE(documents->Browser()->HasRows());
  EXPECT_EQ(documents->Browser()->Current().GetNumber(), "1");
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
  EXPECT_EQ(row.number, "PL5260250995");
  EXPECT_EQ(row.issueDate, MakePackedDate(2024, 3, 20));
  // The file carries the domestic buyer's NIP as its digits, the country
  // apart, and passes the ministry's schema.
  v7.isNew = v7.rebuilt = true;
  v7.fileTaxpayer = v7.booksTaxpayer;
  v7.fileSums.Assign(v7.booksSums);
  const std::string file = folder.file("jpk_v7m.xml");
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const bool written = v7.WriteXml(out);
    std::fclose(out);
    ASSERT_TRUE(written) << answers.lastText();
  }
  const std::string xml = kalder::testing::ReadFile(file);
  EXPECT_NE(xml.find("<KodKrajuNadaniaTIN>PL</KodKrajuNadaniaTIN><NrKontrahenta>5260250995</NrKontrahenta>"
                     "<NazwaKontrahenta>Nabywca sp. z o.o.</NazwaKontrahenta><DowodSprzedazy>1</DowodSprzedazy>"
                     "<DataWystawienia>2024-03-20</DataWystawienia><K_19>1000.00</K_19><K_20>230.00</K_20>"),
            std::string::npos)
      << xml;
  int status = -1;
  const std::string schemas = KALDER_SCHEMAS_DIR;
  const std::string report = kalder::testing::RunCommand(
      "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --nonet --noout --schema '" + schemas +
          "/jpk/Schemat_JPK_V7M(2)_v1-0E.xsd' '" + file + "' 2>&1",
      &status);
  EXPECT_EQ(status, 0) << report;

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
    documents->OnCommand(doccmd::kImport);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 1);
  // The settings written back after the run.
  EXPECT_EQ(GetUserIniInt("Import", "Type", 0), kPackage + 1);
  EXPECT_EQ(GetUserIniString("Import", "Dir", ""), package);
}

// The documents window's exchange commands: disabled until the exchange
// installs them; then the two imports refused, with nothing opened, for a
// logged-in user without "Wprowadzanie danych" (2, 1) of the firm, while
// "E&xport..." needs no right; with the right "Import..." opens its wizard and
// "Import z Sarnet..." reaches the partner link.
TEST_F(ImportWizardStory, TheDocumentsWindowsExchangeCommandsNeedTheirRight) {
  {
    // One document of March, so that the window has a row to export.
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 5), 1);
    r.group = 1;
    r.subKind = 1;
    r.inBook = r.inVat = 1;
    r.netBasic = A(100);
    r.vatBasic = A(23);
    r.ComputeTotals();
    r.bookAmount = r.NetTotal();
    r.SetNumber("FV/5");
    r.DataVAT = r.InvDate = r.DocDate;
    DocTables tables;
    tables.Open(*db);
    PrepareContext prepare;
    prepare.year = 2024;
    ASSERT_TRUE(SaveOutsideDocuments(tables, regkind::kBookVat, firmId, 2024, 3, prepare, {{r, {}}}));
    tables.Close();
  }
  UnregisterDocumentsCommands();
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  CFrmDocuments* window = OpenDocumentsWindow(firmId, firm, 2024, 3, regkind::kBookVat, 0);
  ASSERT_NE(window, nullptr);
  const int commands[] = {doccmd::kImport, doccmd::kPartnerImport, doccmd::kExport};
  for (int id : commands) EXPECT_FALSE(window->IsCommandEnabled(id)) << id;
  RegisterDocumentImportCommands();
  InstallExportCommands();
  for (int id : commands) EXPECT_TRUE(window->IsCommandEnabled(id)) << id;

  struct Restore {
    ~Restore() {
      TheAppState().loginSecurity = 0;
      TheAppState().currentUser.userId = 0;
    }
  } restore;
  GetMainDatabase()->Execute("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'J', 0)",
                             platform::dao::dbFailOnError);
  TheAppState().loginSecurity = 1;
  TheAppState().currentUser.userId = 7;
  // Without the right: the imports refused, the export (which needs none)
  // opening its wizard.
  const struct {
    int id;
    bool wizard;
  } cases[] = {{doccmd::kImport, true}, {doccmd::kPartnerImport, false}, {doccmd::kExport, true}};
  for (bool right : {false, true}) {
    if (right) {
      GetMainDatabase()->Execute("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (2, 1, " +
                                     std::to_string(firmId) + ", 7)",
                                 platform::dao::dbFailOnError);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + (right ? " with the right" : " without it"));
      const bool refused = !right && c.id != doccmd::kExport;
      ScopedModalDriver driver({[](QDialog& d) { d.reject(); }});
      const std::size_t mark = answers.asked().size();
      window->OnCommand(c.id);
      EXPECT_EQ(driver.runs().size(), !refused && c.wizard ? 1u : 0u);
      if (refused) {
        ASSERT_EQ(answers.asked().size(), mark + 1);
        EXPECT_NE(answers.lastText().find("\nna rzecz firmy"), std::string::npos) << answers.lastText();
      } else {
        // The wizards tell nothing; the partner link tells why it stops (its
        // library missing), never the refusal.
        for (std::size_t k = mark; k < answers.asked().size(); ++k)
          EXPECT_EQ(answers.asked()[k].text.find("na rzecz firmy"), std::string::npos) << answers.asked()[k].text;
        if (c.wizard) {
          EXPECT_EQ(answers.asked().size(), mark);
        } else {
          ASSERT_GT(answers.asked().size(), mark);
          EXPECT_NE(answers.lastText().find("nie daje się załadować"), std::string::npos) << answers.lastText();
        }
      }
    }
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 1);
}

}  // namespace
