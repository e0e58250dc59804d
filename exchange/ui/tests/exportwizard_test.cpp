#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/mdiarea.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docformats/package/packagereader.h"
#include "documents/posting/docprepare.h"
#include "documents/record/doctables.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/vouchers/vouchers.h"
#include "documents/window/docmenus.h"
#include "exchange/ui/exportcommands.h"
#include "exchange/ui/exportwizard.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/exportcommand.h"
#include "invoicing/window/invoicecommandids.h"
#include "platform/win/folders.h"

// The export wizard as the user meets it: the proposed periods, the checks
// of each page with the focus where the fault is, the file page's name and
// its checks, and the invoices window's export written and read back.

namespace exportwizard_test {

using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;
using namespace invoicing_test;

QString Text(QDialog& d, int id) {
  if (auto* combo = FindCtrlAs<QComboBox>(&d, id)) return combo->currentText();
  return FindCtrlAs<QLineEdit>(&d, id)->text();
}

// The field's text replaced key by key.
void Retype(QDialog& d, int id, const QString& text) {
  QWidget* field = FindCtrlAs<QWidget>(&d, id);
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  if (!edit) edit = qobject_cast<QComboBox*>(field)->lineEdit();
  kalder::testing::FocusWidget(edit);
  edit->selectAll();
  kalder::testing::SendKey(edit, Qt::Key_Delete);
  kalder::testing::TypeText(edit, text);
}

// The wizard's default button, as the user ends a page.
void Next(QDialog& d) { EXPECT_TRUE(ClickButton(&d, "&Dalej >")); }
void Finish(QDialog& d) { EXPECT_TRUE(ClickButton(&d, "&Zakończ")); }

// Dates and months as the fields show them under the regional settings.
QString D(int y, int m, int day) { return QString::fromStdString(CDate(y, m, day).Format(true)); }
QString M(int y, int m) { return QString::fromStdString(CMonth(y, m).Format(true)); }

unsigned ActiveTemplate(QDialog& d) { return dynamic_cast<Base0Sheet&>(d).GetActivePage()->GetTemplateId(); }

int FocusedId(QDialog& d) {
  for (QWidget* w = QApplication::focusWidget(); w && w != &d; w = w->parentWidget())
    for (int id : {1031, 1032, 1034, 1035})
      if (FindCtrlAs<QWidget>(&d, id) == w) return id;
  return 0;
}

class ExportWizard : public InvoicingTest {
 protected:
  ExportWizard() {
    kalder::testing::EnsureApplication();
    oldToday_ = SetTodaySource([this] { return today_; });
    GetWorkMonth(&oldYear_, &oldMonth_);
  }
  ~ExportWizard() override {
    SetWorkMonth(oldYear_, oldMonth_);
    if (area_) {
      area_->closeAllSubWindows();
      SetMdiArea(nullptr);
    }
    SetTodaySource(oldToday_);
    SetInvoicesExportCommand(nullptr);
    SetVoucherExportRunner(nullptr);
    UnregisterDocumentsCommands();
  }

  // The main window's area for the list windows, closed at the end.
  void ShowMdiArea() {
    area_ = kalder::testing::ShowMdiArea();
  }

  CDate today_{2024, 6, 10};
  TodaySource oldToday_;
  short oldYear_ = 0;
  std::uint8_t oldMonth_ = 0;
  std::unique_ptr<QMdiArea> area_;
};

// The proposed booking month and issue dates of the invoices' page: the
// working month (May 2024 on 10 June 2024, January 2022 on 10 February 2022,
// June 2024 while June is worked on), after an export of the same month,
// and for months typed key by key (December 2013, January 2014).
TEST_F(ExportWizard, TheInvoicesPageProposesItsPeriod) {
  const struct {
    const char* what;
    CDate today;
    CMonth working;
    std::uint16_t rememberedMonth;
    PackedDate rememberedLast;
    QString typed;  // the month typed, empty for none
    QString month, start, end;
  } cases[] = {
      {"May on 10 June 2024", {2024, 6, 10}, {2024, 5}, 0, 0, "", M(2024, 5), D(2024, 3, 1), D(2024, 6, 10)},
      {"January on 10 February 2022", {2022, 2, 10}, {2022, 1}, 0, 0, "", M(2022, 1), D(2021, 12, 1),
       D(2022, 2, 10)},
      {"June on 10 June 2024", {2024, 6, 10}, {2024, 6}, 0, 0, "", M(2024, 6), D(2024, 4, 1), D(2024, 6, 10)},
      {"the remembered month", {2024, 6, 10}, {2024, 5}, 2024 * 12 + 4, MakePackedDate(2024, 5, 12), "",
       M(2024, 5), D(2024, 5, 13), D(2024, 6, 10)},
      {"December 2013", {2024, 6, 10}, {2024, 5}, 0, 0, M(2013, 12), M(2013, 12), D(2013, 12, 1),
       D(2013, 12, 31)},
      {"January 2014", {2024, 6, 10}, {2024, 5}, 0, 0, M(2014, 1), M(2014, 1), D(2014, 1, 1), D(2014, 2, 15)},
      {"June 2024 before the 15th of July", {2024, 6, 20}, {2024, 5}, 0, 0, M(2024, 6), M(2024, 6),
       D(2024, 4, 1), D(2024, 6, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    today_ = c.today;
    SetWorkMonth(c.working.year(), c.working.month());
    CExportPg1b period;
    period.rememberedMonth = c.rememberedMonth;
    period.rememberedLast = c.rememberedLast;
    CExportPg2 file("faktury");
    QString month, start, end;
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Eksport do pliku XML"));
      if (!c.typed.isEmpty()) Retype(d, CExportPg1b::kMonth, c.typed);
      month = Text(d, CExportPg1b::kMonth);
      start = Text(d, CExportPg1b::kStart);
      end = Text(d, CExportPg1b::kEnd);
      Next(d);
      EXPECT_EQ(ActiveTemplate(d), CExportPg2::kTemplateId);
      d.reject();
    }});
    EXPECT_FALSE(RunExportWizard(period, file, nullptr));
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  }
}

// Each page's refusals: the message, the page kept and the focus on the
// field at fault.
TEST_F(ExportWizard, ThePeriodPagesRefuseWithTheFocusOnTheFault) {
  const std::string may = CMonth(2024, 5).Format();
  const struct {
    const char* what;
    bool invoices;
    std::uint16_t preset;
    std::vector<std::pair<int, QString>> typed;
    std::string message;
    int focus;
  } cases[] = {
      {"a start before the preset month", false, 2024 * 12 + 4, {{1031, D(2024, 4, 30)}},
       "Data musi być z miesiąca " + may, 1031},
      {"an end after the preset month", false, 2024 * 12 + 4, {{1032, D(2024, 6, 1)}},
       "Data musi być z miesiąca " + may, 1032},
      {"two months without a preset one", false, 0, {{1031, D(2024, 5, 20)}, {1032, D(2024, 6, 2)}},
       "Daty muszą być z jednego miesiąca", 1031},
      {"no start", false, 0, {{1031, ""}}, "Trzeba podać datę początkową", 1031},
      {"a start that is no date", false, 0, {{1031, QStringLiteral("31.02.2024")}}, "Błąd w dacie początkowej", 1031},
      {"no end", false, 0, {{1032, ""}}, "Trzeba podać datę końcową", 1032},
      {"an end before the start", false, 0, {{1031, D(2024, 5, 10)}, {1032, D(2024, 5, 9)}}, LoadStringId(65271),
       1032},
      {"no booking month", true, 0, {{1034, ""}}, "Trzeba podać miesiąc księgowania", 1034},
      {"a month that is none", true, 0, {{1034, QStringLiteral("13.2024")}}, "Błąd w miesiącu księgowania", 1034},
      {"issue dates outside a month before 2014", true, 0, {{1034, M(2013, 12)}, {1031, D(2013, 11, 30)}},
       "Jeśli miesiąc księgowania jest sprzed 2014 r., to zakres dat wystawienia musi się w nim zawierać", 1031},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CExportPg1 dates;
    dates.presetMonth = c.preset;
    CExportPg1b invoices;
    CExportPg2 file("dokumenty");
    int focus = 0;
    unsigned stayed = 0;
    ScopedModalDriver driver({[&](QDialog& d) {
      if (c.preset) {
        EXPECT_EQ(Text(d, 1031), D(2024, 5, 1));
        EXPECT_EQ(Text(d, 1032), D(2024, 5, 31));
      }
      for (const auto& [id, text] : c.typed) Retype(d, id, text);
      Next(d);
      stayed = ActiveTemplate(d);
      focus = FocusedId(d);
      d.reject();
    }});
    const std::size_t mark = answers.asked().size();
    RunExportWizard(c.invoices ? static_cast<BasePage&>(invoices) : dates, file, nullptr);
    ASSERT_EQ(answers.asked().size(), mark + 1);
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_EQ(stayed, c.invoices ? CExportPg1b::kTemplateId : CExportPg1::kTemplateId);
    EXPECT_EQ(focus, c.focus);
  }
}

// The file page: the name proposed in the folder of the last package, a
// name in a missing folder refused with the page kept, an empty name
// disabling Finish, blanks refused silently, and an existing file accepted
// with its bytes untouched; the next import is set to this format and file.
TEST_F(ExportWizard, TheFilePageChecksTheNameWithoutEmptyingAFile) {
  const std::string old = folder.file("stare/poprzedni.xml");
  SetUserIniString("Import", "Dir", old.c_str());
  const std::string existing = folder.file("dow.xml");
  ASSERT_TRUE(kalder::testing::WriteFile(existing, "moje dane"));
  const std::string missing = folder.file("brak/dow.xml");
  CExportPg1 dates;
  CExportPg2 file("dow_wewn");
  ScopedModalDriver driver({[&](QDialog& d) {
    Next(d);
    ASSERT_EQ(ActiveTemplate(d), CExportPg2::kTemplateId);
    auto& sheet = dynamic_cast<Base0Sheet&>(d);
    EXPECT_EQ(Text(d, CExportPg2::kName).toStdString(), folder.file("stare/dow_wewn.xml"));
    EXPECT_EQ(sheet.WizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
    Retype(d, CExportPg2::kName, QString::fromStdString(missing));
    Finish(d);
    EXPECT_EQ(answers.lastText(), "Nie można pisać do pliku: '" + missing + "'");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(std::filesystem::exists(missing));
    Retype(d, CExportPg2::kName, "");
    EXPECT_EQ(sheet.WizardButtons(), PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    Retype(d, CExportPg2::kName, "   ");
    EXPECT_EQ(sheet.WizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
    const std::size_t told = answers.asked().size();
    EXPECT_TRUE(ClickButton(&d, "&Zakończ"));
    EXPECT_EQ(answers.asked().size(), told);
    EXPECT_TRUE(d.isVisible());
    // Back keeps the first page's dates.
    EXPECT_TRUE(ClickButton(&d, "< &Wstecz"));
    EXPECT_EQ(Text(d, CExportPg1::kStart), D(2024, 6, 10));
    Next(d);
    Retype(d, CExportPg2::kName, QString::fromStdString(existing + "  "));
    Finish(d);
  }});
  ASSERT_TRUE(RunExportWizard(dates, file, nullptr));
  EXPECT_EQ(file.fileName, existing);
  EXPECT_EQ(dates.startDate, MakePackedDate(2024, 6, 10));
  EXPECT_EQ(kalder::testing::ReadFile(existing), "moje dane");
  EXPECT_EQ(GetUserIniInt("Import", "Type", 0), 3);
  EXPECT_EQ(GetUserIniString("Import", "Dir", ""), existing);
  // Without a last file the common documents folder is proposed.
  SetUserIniString("Import", "Dir", "");
  ScopedModalDriver again({[&](QDialog& d) {
    Next(d);
    EXPECT_EQ(Text(d, CExportPg2::kName).toStdString(), platform::win::CommonDocumentsDir() + "/faktury.xml");
    d.reject();
  }});
  CExportPg2 invoices("faktury");
  EXPECT_FALSE(RunExportWizard(dates, invoices, nullptr));
}

// The invoices window's "E&xport..." is disabled until the data exchange is
// installed; then the invoices of the booking month go into the package,
// which reads back as their documents, and the month and the last issue
// date are kept in business.ini for the next export.
TEST_F(ExportWizard, TheInvoicesWindowExportsTheBookingMonth) {
  today_ = CDate(2024, 4, 10);
  SetWorkMonth(2024, 3);
  Store(Invoice(CDate(2024, 3, 4), 1, {Line("A", "Towar", 2, 100, 0, 0)}));
  Store(Invoice(CDate(2024, 3, 20), 2, {Line("B", "Usługa", 1, 300, 0, 0)}));
  Store(Invoice(CDate(2024, 4, 2), 3, {Line("C", "Kwiecień", 1, 50, 0, 0)}));
  ShowMdiArea();
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsCommandEnabled(invcmd::kExport));
  InstallExportCommands();
  EXPECT_TRUE(window->IsCommandEnabled(invcmd::kExport));
  const std::string path = folder.file("faktury marzec.xml");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(Text(d, CExportPg1b::kMonth), M(2024, 3));
      EXPECT_EQ(Text(d, CExportPg1b::kStart), D(2024, 1, 1));
      EXPECT_EQ(Text(d, CExportPg1b::kEnd), D(2024, 4, 10));
      Next(d);
      Retype(d, CExportPg2::kName, QString::fromStdString(path));
      Finish(d);
    }});
    window->OnCommand(invcmd::kExport);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  // A finished export says so.
  EXPECT_EQ(answers.lastText(), "Eksport zakończony pomyślnie");
  EXPECT_EQ(GetIniInt(false, firmId, "InvExp", "BookMth", 0), 2024 * 12 + 2);
  EXPECT_EQ(GetIniInt(false, firmId, "InvExp", "ThruDate", 0), static_cast<int>(MakePackedDate(2024, 4, 10)));
  const std::string xml = kalder::testing::ReadFile(path);
  EXPECT_NE(xml.find("miesiac=\"2024-03\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("ksiega="), std::string::npos);
  DocImportContext context;
  context.year = 2024;
  context.month = 3;
  context.accounts = [](std::string_view, AcctEntry&) { return false; };
  std::vector<ImportedDocument> list;
  ASSERT_TRUE(ReadXmlDocumentPackage(path, context, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].document.GetNumber(), "1");
  EXPECT_EQ(list[1].document.GetNumber(), "2");
  EXPECT_EQ(list[1].document.netBasic, CAmount::FromParts(300, 0));
  // The next export of March starts the day after the kept date.
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(Text(d, CExportPg1b::kStart), D(2024, 4, 11));
      d.reject();
    }});
    window->OnCommand(invcmd::kExport);
  }
}

// The way from an invoice to the books and out again: March's invoices,
// exported from the invoices window and saved as outside documents into the
// firm's March, leave the documents window's "E&xport..." (its month preset)
// as a book-and-VAT package with the invoices' numbers and amounts.
TEST_F(ExportWizard, TheDocumentsWindowExportsItsMonth) {
  today_ = CDate(2024, 4, 10);
  SetWorkMonth(2024, 3);
  Store(Invoice(CDate(2024, 3, 4), 1, {Line("A", "Towar", 2, 100, 0, 0)}));
  Store(Invoice(CDate(2024, 3, 20), 2, {Line("B", "Usługa", 1, 300, 0, 1)}));
  InstallExportCommands();
  const std::string invoices = folder.file("faktury.xml");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      Next(d);
      Retype(d, CExportPg2::kName, QString::fromStdString(invoices));
      Finish(d);
    }});
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(firmId));
    RunInvoicesExport(firmId, firm, "");
  }
  DocImportContext context;
  context.firmId = firmId;
  context.year = 2024;
  context.month = 3;
  context.accounts = [](std::string_view, AcctEntry&) { return false; };
  std::vector<ImportedDocument> read;
  ASSERT_TRUE(ReadXmlDocumentPackage(invoices, context, read));
  ASSERT_EQ(read.size(), 2u);
  std::vector<OutsideDocument> outside;
  for (const ImportedDocument& doc : read) outside.push_back({doc.document, doc.payments});
  {
    DocTables tables;
    tables.Open(*db);
    PrepareContext prepare;
    prepare.year = 2024;
    ASSERT_TRUE(SaveOutsideDocuments(tables, regkind::kBookVat, firmId, 2024, 3, prepare, outside));
    tables.Close();
  }

  ShowMdiArea();
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  CFrmDocuments* window = OpenDocumentsWindow(firmId, firm, 2024, 3, regkind::kBookVat, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsCommandEnabled(doccmd::kExport));
  const std::string path = folder.file("dokumenty marzec.xml");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(Text(d, CExportPg1::kStart), D(2024, 3, 1));
      EXPECT_EQ(Text(d, CExportPg1::kEnd), D(2024, 3, 31));
      Next(d);
      EXPECT_EQ(Text(d, CExportPg2::kName).toStdString(), folder.file("dokumenty.xml"));
      Retype(d, CExportPg2::kName, QString::fromStdString(path));
      Finish(d);
    }});
    window->OnCommand(doccmd::kExport);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  const std::string xml = kalder::testing::ReadFile(path);
  EXPECT_NE(xml.find("miesiac=\"2024-03\" ksiega=\"tak\" VAT=\"tak\""), std::string::npos) << xml;
  std::vector<ImportedDocument> back;
  ASSERT_TRUE(ReadXmlDocumentPackage(path, context, back));
  ASSERT_EQ(back.size(), read.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].document.GetNumber(), read[i].document.GetNumber());
    EXPECT_EQ(back[i].document.DocDate, read[i].document.DocDate);
    EXPECT_EQ(back[i].document.netBasic, read[i].document.netBasic);
    EXPECT_EQ(back[i].document.vatBasic, read[i].document.vatBasic);
    EXPECT_EQ(back[i].document.netReduced, read[i].document.netReduced);
    EXPECT_EQ(back[i].document.GetContractorVatId(), read[i].document.GetContractorVatId());
  }
}

// The internal vouchers window's "E&xport...": the vouchers of dates within
// one month as a book package, VAT "nie" for a firm without a VAT period.
TEST_F(ExportWizard, TheVouchersWindowExportsAMonthsVouchers) {
  EnsureVoucherTable(*db, 2024);
  {
    auto table = db->OpenRecordset(VoucherTableName(2024), dao::dbOpenTable);
    for (int day : {5, 18}) {
      InternalVoucher w;
      w.date = MakePackedDate(2024, 5, day);
      w.number = static_cast<std::int16_t>(day);
      w.postingKind = 3;
      w.total = CAmount::FromParts(80, 0);
      table.AddNew();
      w.Write(table);
      table.Update();
    }
    table.Close();
  }
  ShowMdiArea();
  SetVoucherExportRunner(nullptr);
  CDwMDI* window = OpenInternalVouchers(2024, firmId, "Dowody wewnętrzne", "dw");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsCommandEnabled(CDwMDI::kExport));
  InstallExportCommands();
  EXPECT_TRUE(window->IsCommandEnabled(CDwMDI::kExport));
  const std::string path = folder.file("dow_wewn.xml");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      Retype(d, CExportPg1::kStart, D(2024, 5, 1));
      Retype(d, CExportPg1::kEnd, D(2024, 5, 10));
      Next(d);
      EXPECT_EQ(Text(d, CExportPg2::kName).toStdString(), platform::win::CommonDocumentsDir() + "/dow_wewn.xml");
      Retype(d, CExportPg2::kName, QString::fromStdString(path));
      Finish(d);
    }});
    window->OnCommand(CDwMDI::kExport);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  const std::string xml = kalder::testing::ReadFile(path);
  EXPECT_NE(xml.find("miesiac=\"2024-05\" ksiega=\"tak\" VAT=\"nie\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<data>2024-05-05</data>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("2024-05-18"), std::string::npos) << xml;
}

// Pictures of the three pages, light and dark, in gallery/ of the build folder.
TEST_F(ExportWizard, Gallery) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString suffix = scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    const QString base = QStringLiteral(KALDER_BINARY_DIR "/gallery/exchange-export");
    CExportPg1 dates;
    dates.presetMonth = 2024 * 12 + 4;
    CExportPg1b invoices;
    CExportPg2 file("dokumenty");
    EXPECT_TRUE(kalder::testing::ShootModal([&] { RunExportWizard(dates, file, nullptr); },
                                            base + QStringLiteral("-115") + suffix));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { RunExportWizard(invoices, file, nullptr); },
                                            base + QStringLiteral("-116") + suffix));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { RunExportWizard(dates, file, nullptr); },
                                            base + QStringLiteral("-902") + suffix, [](QDialog& d) { Next(d); }));
  }
  SetColorScheme(0);
}

}  // namespace exportwizard_test
