// The document import wizard: its page order and settings, the readers each
// format reaches, the marks of the final page, the saving of what the user
// kept, and an invoice of the invoicing window taken through the XML
// package and the documents window's "Import..." into the books.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docformats/package/packagewriter.h"
#include "documents/closing/monthclosing.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/sums/monthsums.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/partner/sarnet.h"
#include "exchange/ui/impwizard.h"
#include "exchange/ui/tests/impwizardtest.h"
#include "firms/taxoffice.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/window/exportsource.h"
#include "jpk/v7/v7document.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

using namespace impwizard;
using namespace invoicing_test;
using kalder::testing::ScopedModalDriver;

// Turns a plain number into the fixed-point amount of four decimals. Rounding to the nearest unit
// matters because products such as 100 * 0.23 are not exact in a double: the result still comes
// out as 230000, that is 23.00.
CAmount A(double v) { return CAmount::FromRaw(std::llround(v * 10000)); }

// One sale of March 2024 as a reader gives it.
ImportedDocument Sale(int day, const char* number, double net, std::int32_t systemNumber = 0) {
  DocRecord r;
  // The defaults describe a booked sale: group 1, and posted to both the book and the VAT
  // register. Tests build other documents by changing a copy, for example group 2 for a purchase.
  r.Init(regkind::kBookVat, MakePackedDate(2024, 3, day), 1);
  r.group = 1;
  r.subKind = 1;
  r.inBook = r.inVat = 1;
  r.netBasic = A(net);
  r.vatBasic = A(net * 0.23);
  r.ComputeTotals();
  // Read after ComputeTotals, so that the booked amount follows the totals worked out from the net
  // and VAT just set. With net 100 the VAT is 23.
  r.bookAmount = r.NetTotal();
  r.SetNumber(number);
  r.SetContractorNip("5260250995");
  r.SetContractorName("Nabywca sp. z o.o.");
  // All three dates start equal. A test that later moves DocDate alone leaves the VAT and invoice
  // dates in March.
  r.DataVAT = r.InvDate = r.DocDate;
  // The number the document had in the system it came from travels in spareLong. The search for
  // similar documents takes it into account, so two sales equal in everything else can still count
  // as different.
  r.spareLong = systemNumber;
  r.SetDescription("sprzedaż towarów/usług");
  // No payments and a fresh result, whose code is 0. An error code or mark found later was
  // therefore set by the function under test or by the test itself.
  return ImportedDocument(r, {}, ImportResult());
}

// Adds the import commands to the invoicing fixture, which supplies the firm, its database, a
// temporary folder and the message box answers. The commands are registered in the constructor and
// removed in the destructor, whose body runs before the base class is torn down, so a registration
// does not leak into the next test.
class ImportWizard : public InvoicingTest {
 protected:
  ImportWizard() {
    kalder::testing::EnsureApplication();
    RegisterDocumentImportCommands();
  }
  ~ImportWizard() override { UnregisterDocumentsCommands(); }

  // Where the import goes: the fixture's firm, a VAT book and a month of 2024, March unless told
  // otherwise. The NIP is in bare digits; the Marlo files below spell the same one as
  // 123-456-32-18 and still have to match it.
  ImportTarget Target(int month = 3) const {
    ImportTarget t;
    t.firmId = firmId;
    t.nip = "1234563218";
    t.registerKind = regkind::kBookVat;
    t.year = 2024;
    t.month = month;
    return t;
  }

  void RunCommand(int id, int month) { RunImportCommand(firmId, id, month); }

  // Gives the first field of the first row as a number, and 0 when the query returns no row.
  std::int64_t Count(const std::string& sql) {
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    std::int64_t n = 0;
    if (!rs.GetEOF()) rs.FieldValue(0).ToInt64(n);
    return n;
  }

  // The invoices of March written to the package, as the export does.
  std::string ExportMarch() {
    const std::string path = folder.file("faktury.xml");
    // The month is passed as one running number with January as 0, so March 2024 is 2024 * 12 + 2
    // = 24290, which fits the 16-bit parameter. The date range and this number have to name the
    // same month.
    CInvoiceSrc src(*db, 4, 0, "", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31),
                    static_cast<std::uint16_t>(2024 * 12 + 2));
    // EXPECT rather than ASSERT, because ASSERT leaves by a plain return and cannot be used in a
    // function that returns a value. The path is returned even when the writing failed.
    EXPECT_EQ(WriteXmlDocumentPackage(path, src, 2024 * 12 + 2, false, 2, 2), PackageWriteResult::kWritten);
    return path;
  }
};

// Page order depends on the format and on whether the wizard is the full one. KSeF goes from the
// format page to its own page without the folder page, and Marlo adds a page of files after the
// folder. In the partner's wizard, where full is false, the Marlo page comes first.
TEST_F(ImportWizard, PagesFollowTheFormatAndBackIsOfferedAsDesigned) {
  struct Case {
    unsigned page;
    int format;
    bool full;
    // Zero stands for no page: there is nothing after the final page, and Back is not offered on
    // the first page of a run.
    unsigned next, back;
  };
  const Case cases[] = {
      {kPageType, kPackage, true, kPageDir, 0},    {kPageType, kKsef, true, kPageKsef, 0},
      {kPageDir, kMarlo, true, kPageMarlo, kPageType}, {kPageDir, kJpkV7, true, kPageEnd, kPageType},
      {kPageMarlo, kMarlo, true, kPageEnd, kPageDir},  {kPageMarlo, kMarlo, false, kPageEnd, 0},
      {kPageKsef, kKsef, true, kPageEnd, kPageType},   {kPageEnd, kMarlo, false, 0, kPageMarlo},
      {kPageEnd, kKsef, true, 0, kPageKsef},           {kPageEnd, kAms, true, 0, kPageDir},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextPage(c.page, c.format), c.next) << c.page << " " << c.format;
    EXPECT_EQ(BackPage(c.page, c.format, c.full), c.back) << c.page << " " << c.format << " " << c.full;
  }
}

// The format page: every format, picked with the arrow keys, shows its own
// description under the list.
TEST_F(ImportWizard, EveryFormatShowsItsDescription) {
  // The dialog is driven from inside DoModal, so the descriptions are collected in a vector
  // outside it and compared once it has closed.
  CImpWizard wizard(Target(), true);
  ASSERT_TRUE(wizard.Prepare());
  std::vector<std::string> shown;
  ScopedModalDriver driver({[&shown](QDialog& d) {
    // The cast is to a reference, so a dialog of another type throws here instead of being read as
    // the wizard.
    auto& w = dynamic_cast<CImpWizard&>(d);
    ASSERT_EQ(w.GetActivePage(), w.TypePage());
    auto* combo = FindCtrlAs<QComboBox>(&w, ImpPgType::kCombo);
    auto* description = FindCtrlAs<QLabel>(&w, ImpPgType::kDescription);
    ASSERT_TRUE(combo && description);
    kalder::testing::FocusWidget(combo);
    // Home gives a known start whatever format the settings had chosen. Format 0 is therefore read
    // without a key, and each later one after a single Down.
    kalder::testing::SendKey(combo, Qt::Key_Home);
    for (int format = 0; format < kFormatCount; ++format) {
      if (format) kalder::testing::SendKey(combo, Qt::Key_Down);
      shown.push_back(description->text().toStdString());
    }
    // Escape ends the modal loop; without it DoModal would not return to the comparisons below.
    kalder::testing::SendKey(&w, Qt::Key_Escape);
  }});
  wizard.DoModal();
  // An ASSERT that fails in the handler returns from the handler alone. This count catches such a
  // cut-short run and also guards the indexing below.
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kFormatCount));
  for (int format = 0; format < kFormatCount; ++format) {
    SCOPED_TRACE(GetFormatInfo(format).name);
    EXPECT_FALSE(shown[format].empty());
    EXPECT_EQ(shown[format], LoadStringId(GetFormatInfo(format).descriptionId));
    // Compared with every earlier format, so that two formats sharing one description are caught
    // as well.
    for (int other = 0; other < format; ++other) EXPECT_NE(shown[format], shown[other]);
  }
  EXPECT_EQ(shown[kMarlo],
            "Pliki w formacie Marlo-XML są tworzone przez oprogramowanie firmy Trelvik, popularne na rynku usług "
            "medycznych i farmaceutyków, w szczególności w aptekach. Dane zapisane są w pliku XML.");
  EXPECT_EQ(shown[kAm],
            "Ten format, zwany również \"AM\", był preferowany w aplikacjach Sage Symfonia przed wersją 3.0. Dane "
            "zapisane są w parach plików tekstowych - e_dokum.txt i e_kontr.txt, w ustalonym porządku.");
  EXPECT_EQ(shown[kKsef], "Pobranie faktur dostaw albo nabyć bezpośrednio z Krajowego Systemu e-Faktur");
}

// The stored type is the format plus one: 3 means kPackage and 12 means kKsef. Both 0 and 13 fall
// outside the list and give kMarlo, and so does a valid 3 when the wizard is not the full one.
TEST_F(ImportWizard, StoredTypeOutsideTheFormatsAndThePartnersCommandStartOnFormatZero) {
  // Set before the loop because Load takes the folder for format 0 from here.
  SetSarnetExportDir(folder.file("sarnet"));
  struct Case {
    int stored;
    bool full;
    int format;
  };
  for (const Case& c : {Case{13, true, kMarlo}, Case{0, true, kMarlo}, Case{3, true, kPackage},
                        Case{12, true, kKsef}, Case{3, false, kMarlo}}) {
    SetUserIniInt("Import", "Type", c.stored);
    SetUserIniString("Import", "Dir", "/inny/plik.xml");
    // A new object for each case, so that nothing loaded for the previous one can hide a value
    // that Load left alone.
    ImportSettings s;
    s.Load(c.full, regkind::kBookVat);
    EXPECT_EQ(s.format, c.format) << c.stored;
    // Format 0 shows the partner's export folder, not the stored file.
    EXPECT_EQ(s.dir, c.format == kMarlo ? GetSarnetExportDir() : std::string("/inny/plik.xml")) << c.stored;
  }
  // Fourteen keys written back, booleans as 0 or 1; SalesReg only with VAT.
  ImportSettings s;
  s.format = kJpkV7;
  s.dir = "/a/b.xml";
  s.gtu = 5;
  s.salesReg = 2;
  s.Save(regkind::kBook);
  EXPECT_EQ(GetUserIniInt("Import", "Type", 0), kJpkV7 + 1);
  EXPECT_EQ(GetUserIniInt("Import", "GTU", 0), 5);
  // The defaults of 7 show whether a key was written. Paragony comes back as 1, so Save wrote it;
  // SalesReg still comes back as 7 after saving for a book without VAT, so that key was left out.
  EXPECT_EQ(GetUserIniInt("Import", "Paragony", 7), 1);
  EXPECT_EQ(GetUserIniInt("Import", "SalesReg", 7), 7);
  s.Save(regkind::kBookVat);
  EXPECT_EQ(GetUserIniInt("Import", "SalesReg", 7), 2);
}

// The real readers are replaced by two that record their arguments, so the test covers the choice
// of reader and the passing on of the options, without parsing anything.
TEST_F(ImportWizard, EachFormatReachesItsReaderWithThePageOptions) {
  struct Seen {
    // -1 is no format, so it shows that no reader has been called. The unreadable file at the end
    // relies on this.
    int format = -1;
    bool jpk = false;
    std::string path;
    DocImportContext doc;
    JpkImportContext jpkContext;
  } seen;
  // Keeps the previous readers so they can be put back. The replacements hold references to this
  // test's local variables and must not be called once it has returned.
  FormatReaders old = SetFormatReaders(
      {[&](int f, const std::string& p, const DocImportContext& c, std::vector<ImportedDocument>&) {
         seen.format = f;
         seen.jpk = false;
         seen.path = p;
         seen.doc = c;
         return true;
       },
       [&](int f, const std::string& p, const JpkImportContext& c, std::vector<ImportedDocument>&) {
         seen.format = f;
         seen.jpk = true;
         seen.path = p;
         seen.jpkContext = c;
         return true;
       }});
  const std::string file = folder.file("plik.txt");
  // The file has to exist, because ReadFormatFile checks that it can be read before it calls a
  // reader. Its content does not matter here.
  std::ofstream(file) << "x";
  std::filesystem::create_directories(folder.file("am"));
  std::ofstream(folder.file("am/e_dokum.txt")) << "x";
  ReadOptions o;
  o.moveDates = true;
  o.receipts = true;
  o.salesOnly = true;
  o.addNames = true;
  o.toPln = true;
  o.eppAccounts = true;
  // Relies on the order of the format constants: from kMkx up to kJpkV7, those at kJpkFa and above
  // go to the JPK reader and those below it to the document reader.
  for (int format = kMkx; format <= kJpkV7; ++format) {
    SCOPED_TRACE(format);
    std::vector<ImportedDocument> list;
    const std::string given = format == kAm ? folder.file("am") : file;
    ASSERT_TRUE(ReadFormatFile(format, given, Target(), o, list));
    EXPECT_EQ(seen.format, format);
    EXPECT_EQ(seen.jpk, format >= kJpkFa);
    if (seen.jpk) {
      EXPECT_EQ(seen.path, file);
      EXPECT_EQ(seen.jpkContext.firmNip, "1234563218");
      EXPECT_EQ(seen.jpkContext.month, 3);
      // Options change their names on the way: addNames arrives as lookUpAddresses, and in the
      // other context toPln becomes convertForeignToPln and eppAccounts becomes
      // categoriesAsAccounts.
      EXPECT_TRUE(seen.jpkContext.moveDates && seen.jpkContext.salesOnly && seen.jpkContext.lookUpAddresses);
    } else {
      // The AM export is read as the folder of e_dokum.txt.
      EXPECT_EQ(seen.path, format == kAm ? folder.file("am") + "/" : file);
      EXPECT_EQ(seen.doc.firmId, firmId);
      EXPECT_EQ(seen.doc.year * 100 + seen.doc.month, 202403);
      EXPECT_TRUE(seen.doc.moveDates && seen.doc.importReceipts && seen.doc.convertForeignToPln &&
                  seen.doc.categoriesAsAccounts);
    }
  }
  // A file that cannot be read stays on the page with its message.
  seen.format = -1;
  std::vector<ImportedDocument> list;
  EXPECT_FALSE(ReadFormatFile(kEpp, folder.file("brak.epp"), Target(), o, list));
  EXPECT_EQ(answers.lastText(), "Nie można czytać z pliku: '" + folder.file("brak.epp") + "'");
  // Still -1: the missing file was refused before any reader was reached.
  EXPECT_EQ(seen.format, -1);
  SetFormatReaders(old);
}

// A lump-sum firm's record holds its revenue alone: whatever a file posts,
// its purchases go to the VAT register only, as the document entry posts
// them; its sales and another firm's purchases stay as the file posts them.
TEST_F(ImportWizard, ALumpSumFirmsPurchasesOfAnyFormatStayOutOfItsRecord) {
  // Both documents leave the reader with inBook set, since the purchase is a copy of a sale with
  // its group changed. If the purchase later has inBook cleared, ReadFormatFile did it after the
  // reader returned.
  const auto posted = [](std::vector<ImportedDocument>& list) {
    const ImportedDocument sale = Sale(5, "FV/1", 100);
    ImportedDocument purchase = Sale(5, "FZ/1", 100);
    purchase.document.group = 2;
    list = {sale, purchase};
    return true;
  };
  FormatReaders old = SetFormatReaders(
      {[&](int, const std::string&, const DocImportContext&, std::vector<ImportedDocument>& list) {
         return posted(list);
       },
       [&](int, const std::string&, const JpkImportContext&, std::vector<ImportedDocument>& list) {
         return posted(list);
       }});
  const std::string file = folder.file("plik.txt");
  std::ofstream(file) << "x";
  // The second kind is the control: the same purchase must keep its book posting in a VAT book, so
  // the clearing depends on the kind of register and not on the group alone.
  for (const int kind : {regkind::kLumpSumVat, regkind::kBookVat}) {
    ImportTarget target = Target();
    target.registerKind = kind;
    // kJpkV7 goes through the JPK reader and the other two through the document reader, so the
    // rule is checked on both paths.
    for (const int format : {kMarlo, kPackage, kJpkV7}) {
      SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(format));
      std::vector<ImportedDocument> list;
      ASSERT_TRUE(ReadFormatFile(format, file, target, ReadOptions(), list));
      ASSERT_EQ(list.size(), 2u);
      EXPECT_TRUE(list[0].document.inBook);
      EXPECT_EQ(list[1].document.inBook, kind == regkind::kBookVat);
      EXPECT_TRUE(list[1].document.inVat);
    }
  }
  SetFormatReaders(old);
}

// Six documents pass through both functions together, so each expectation also shows that a
// neighbour's case did not spill over to it.
TEST_F(ImportWizard, DefaultGtuAndMissingRatesMarkTheRightDocuments) {
  std::vector<ImportedDocument> list = {Sale(1, "A", 100), Sale(2, "B", 100), Sale(3, "C", 100),
                                        Sale(4, "D", 100), Sale(5, "E", 100), Sale(6, "F", 100)};
  // Read in euro and converted to złoty by its reader: no code, no rate.
  list[5].document.cy_code = "EUR";
  list[5].document.xrate = 43210;
  list[5].document.ConvertToPln();
  // Bit n - 1 stands for code n: 1 << 5 is GTU_06, and the 1 << 2 given below as the default is
  // GTU_03.
  list[1].document.GTU = 1 << 5;  // already GTU_06
  list[2].document.group = 2;     // a purchase
  list[3].document.cy_code = "EUR";
  list[3].document.xrate = 5;  // no significant digit
  list[4].document.cy_code = "EUR";
  list[4].document.xrate = 43210;
  // This document's own rate is good; the fault lies in its payment in another currency. The
  // message must therefore speak of the payment's rate and not of the document's.
  list[4].document.hasPayments = 1;
  list[4].payments = {DocPayment{MakePackedDate(2024, 3, 5), A(10), "USD", 39000, 0, 1}};
  // The default goes to sales that have no code yet. B keeps GTU_06 and the purchase C stays at 0.
  ApplyDefaultGtu(list, 1 << 2);
  CheckCurrencies(list);
  EXPECT_EQ(list[0].document.GTU, 1 << 2);
  EXPECT_EQ(list[1].document.GTU, 1 << 5);
  EXPECT_EQ(list[2].document.GTU, 0);
  EXPECT_EQ(list[3].result.code, 12);
  EXPECT_EQ(list[3].result.Describe(), "brak kursu waluty");
  EXPECT_EQ(list[4].result.Describe(), "brak kursu waluty płatności");
  EXPECT_EQ(list[0].result.code, 0);
  // The converted document passes although it began in euro, because after ConvertToPln there is
  // no foreign currency left that would need a rate.
  EXPECT_EQ(list[5].result.code, 0);
}

TEST_F(ImportWizard, TheFinalPageMarksSimilarDocumentsClosedMonthsAndAFailedSearch) {
  // The one document in the register that the later ones are compared with: FV/1 of 5 March with
  // system number 7.
  ASSERT_TRUE(SaveImportedDocuments(Target(), 0, {Sale(5, "FV/1", 100, 7)}, {}));
  std::vector<ImportedDocument> docs = {Sale(5, "FV/1", 100, 7), Sale(5, "FV/1", 100, 7),
                                        Sale(5, "FV/1", 100, 8), Sale(6, "FV/2", 100)};
  // Of February, which is closed, and of April, which is open.
  ImportedDocument feb = Sale(6, "FV/3", 100), apr = Sale(6, "FV/4", 100);
  feb.document.DocDate = MakePackedDate(2024, 2, 20);
  apr.document.DocDate = MakePackedDate(2024, 4, 20);
  // Code 6 is set by hand, as a reader would leave it on a document of another month.
  // MarkClosedMonths is then expected to turn it into 7 where that month is closed and to leave it
  // at 6 where it is open.
  feb.result.SetError(6, "LUT.2024");
  apr.result.SetError(6, "KWI.2024");
  docs.push_back(feb);
  docs.push_back(apr);
  // The stored buyer's NIP spelt another way is the same buyer.
  std::vector<ImportedDocument> spelt;
  for (const char* nip : {"526-025-09-95", "PL5260250995", "pl 526 025 09 95"}) {
    spelt.push_back(Sale(5, "FV/1", 100, 7));
    spelt.back().document.SetContractorNip(nip);
  }
  ASSERT_TRUE(SetMonthClosedForDocuments(firmId, 2024, 2, true));
  std::vector<ImportedDocument*> shown;
  // These pointers go into docs and spelt, so neither vector may grow while shown is in use; a
  // reallocation would leave the pointers dangling. The unread document is added to docs after the
  // last use of shown.
  for (ImportedDocument& d : docs) shown.push_back(&d);
  for (ImportedDocument& d : spelt) shown.push_back(&d);
  std::string error;
  ASSERT_TRUE(MarkSimilarDocuments(*db, shown, error)) << error;
  MarkClosedMonths(*db, shown);
  // The first two entries are identical, and each is marked because of the stored sale. FV/2,
  // which has no counterpart in the register, stays at 0.
  EXPECT_EQ(docs[0].result.similar, 1);
  EXPECT_EQ(docs[1].result.similar, 1);
  EXPECT_EQ(docs[2].result.similar, 0) << "a sale differing only in its system number";
  EXPECT_EQ(docs[3].result.similar, 0);
  for (const ImportedDocument& d : spelt) EXPECT_EQ(d.result.similar, 1) << d.document.GetContractorVatId();
  EXPECT_EQ(docs[4].result.code, 7);
  EXPECT_EQ(docs[4].result.Describe(), "miesiąc rejestracji tego dokumentu to zamknięty LUT.2024");
  EXPECT_EQ(docs[5].result.code, 6);
  // A closed month's document is never kept, chosen or not, nor one with a
  // value that was not read; one of an open month is kept when not chosen to
  // be left out.
  ImportedDocument unread = Sale(6, "FV/5", 100);
  unread.result.SetUnreadValue("d.mkx, wiersz 1, pole 3: „1e400” – kwota z wykładnikiem");
  docs.push_back(unread);
  // True means the user chose to leave the document out. The first three go that way. Of the four
  // marked false, February falls out for its closed month and the last one for its unread value,
  // which leaves FV/2 and FV/4.
  std::vector<ImportedDocument> kept = KeptDocuments(docs, {true, true, true, false, false, false, false});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].document.GetNumber(), "FV/2");
  EXPECT_EQ(kept[1].document.GetNumber(), "FV/4");
  // The register cannot be searched: told, never an unmarked list.
  Run("ALTER TABLE Ledger RENAME TO Ledger_away");
  std::vector<ImportedDocument> again = {Sale(5, "FV/1", 100, 7)};
  std::vector<ImportedDocument*> one = {&again[0]};
  EXPECT_FALSE(MarkSimilarDocuments(*db, one, error));
  EXPECT_FALSE(error.empty());
  Run("ALTER TABLE Ledger_away RENAME TO Ledger");
}

TEST_F(ImportWizard, AFailedSaveImportsNothingAndDeletesNoFile) {
  const std::string file = folder.file("marlo.xml");
  std::ofstream(file) << "<dokumenty/>";
  // The trigger aborts the insert into SR, and the Ledger must still be empty afterwards, so a
  // save that fails partway has to undo the rows it had already written. A temporary trigger in
  // SQLite is seen by the connection that created it and by no other.
  Run("CREATE TEMP TRIGGER fail_sr BEFORE INSERT ON SR BEGIN SELECT RAISE(ABORT, 'awaria'); END");
  EXPECT_FALSE(SaveImportedDocuments(Target(), 0, {Sale(5, "FV/1", 100), Sale(6, "FV/2", 100)}, {file}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  Run("DROP TRIGGER temp.fail_sr");
  // The same call with the trigger gone is the control: both documents are stored and the source
  // file is then deleted. Without it, the refusal above could have had some other cause.
  EXPECT_TRUE(SaveImportedDocuments(Target(), 0, {Sale(5, "FV/1", 100), Sale(6, "FV/2", 100)}, {file}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 2);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The writers of an import refuse what the register cannot hold, naming the
// document, and save nothing of the file:
//  - a lump-sum sale of 10.03.2021 in a package at 14 %, a rate of the
//    lump-sum act only from 2022 (it was saved at 3 %, a lump sum of 300,00);
//    the control at 3 % books 10 000,00 at 3 %;
//  - a document a reader posts to group 7, which the tax book has no column
//    for (it was booked as sales revenue).
TEST_F(ImportWizard, ADocumentTheRegisterCannotHoldImportsNothing) {
  const auto package = [&](const char* rate) {
    const std::string path = folder.file(std::string("ryczalt-") + rate + ".xml");
    std::ofstream(path)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><paczka wersja=\"18\" miesiac=\"2021-03\" "
           "ksiega=\"nie\" VAT=\"nie\"><dokument dekret=\"sprz\"><data>2021-03-10</data><numer>R/1"
           "</numer><ksieguj ryczalt=\""
        << rate << "\"><razem>10000.00</razem></ksieguj></dokument></paczka>";
    return path;
  };
  ImportTarget lumpSum = Target();
  lumpSum.registerKind = regkind::kLumpSum;
  lumpSum.year = 2021;
  // The refused rate goes first on purpose. The check for an empty Ledger below holds because the
  // 3.0% document has not been saved yet.
  for (const char* rate : {"14%", "3.0%"}) {
    SCOPED_TRACE(rate);
    std::vector<ImportedDocument> list;
    // Reading accepts the 14% rate and yields the document. The refusal belongs to the save, which
    // knows the rates of the document's year.
    ASSERT_TRUE(ReadFormatFile(kPackage, package(rate), lumpSum, ReadOptions(), list));
    ASSERT_EQ(list.size(), 1u);
    const std::string file = folder.file("usun.txt");
    std::ofstream(file) << "x";
    // Hides the fixture's answers, so lastText speaks of this round alone.
    ScopedMsgBoxAnswers answers;
    const bool saved = SaveImportedDocuments(lumpSum, 0, list, {file});
    if (std::string(rate) == "3.0%") {
      ASSERT_TRUE(saved) << answers.lastText();
      MonthSumsArray sums(firmId, 2021, 3, 3);
      ASSERT_TRUE(sums.Compute(false));
      // The sums are indexed by the number of the month, hence 3 for March, and the whole 10000
      // must stand at the position of the rate with code 1.
      EXPECT_EQ(sums[3].IncomeAt(RatePositionOfCode(1)), A(10000));
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(answers.lastText(),
              "Dokument nr R/1 z dnia " + FormatPackedDate(MakePackedDate(2021, 3, 10), true) +
                  " ma stawkę ryczałtu 14%, której nie ma w roku 2021 (stawki roku 2021: 2%, 3%, "
                  "5,5%, 8,5%, "
                  "8,5% / 12,5%, 10%, 15%, 17%).\nDokumenty nie zostały zapisane.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
  }

  ImportedDocument groupSeven = Sale(5, "R/7", 555);
  groupSeven.document.group = 7;
  groupSeven.document.inVat = 0;
  ImportTarget book = Target();
  book.registerKind = regkind::kBook;
  ScopedMsgBoxAnswers answers;
  // A good document stands before the bad one. It must not be saved either, because one refusal
  // rejects the whole list.
  EXPECT_FALSE(SaveImportedDocuments(book, 0, {Sale(4, "FV/1", 100), groupSeven}, {}));
  EXPECT_EQ(answers.lastText(),
            "Dokument nr R/7 z dnia " + FormatPackedDate(MakePackedDate(2024, 3, 5), true) +
                " ma dekret do grupy 7, której nie ma w księdze przychodów i rozchodów."
                "\nDokumenty nie zostały zapisane.");
  // The single row is the 3.0% document from the loop above; neither FV/1 nor R/7 was added.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 1);
}

// A Marlo-XML file of the firm (by its NIP) or of another firm.
std::string MarloFileOf(const char* nip, const char* number) {
  // One purchase of 200.00 net with 46.00 VAT at 23%, dated in March 2024. Its contractor number 1
  // points to the card with lp 1, which carries the supplier's NIP. The firm is told apart by the
  // nip-firmy field alone.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokumenty><dokument><naglowek><nr-dokumentu>") +
         number +
         "</nr-dokumentu><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>2024-03-08</data-wystawienia>"
         "<kontrahent>1</kontrahent></naglowek><podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-transakcji-23"
         "</symbol><wartosc>200.00</wartosc></kwota><kwota><symbol>kwd-vat-transakcji-23</symbol><wartosc>46.00"
         "</wartosc></kwota></kwoty></podsumowanie-fk></dokument><info><id-systemu><nip-firmy>" +
         nip +
         "</nip-firmy><nr-systemu>3</nr-systemu></id-systemu></info><kartoteki><kartoteka><lp>1</lp><nip>"
         "526-025-09-95</nip><nazwa1>Dostawca</nazwa1></kartoteka></kartoteki></dokumenty>";
}

TEST_F(ImportWizard, ThePartnersFolderOpensOnItsPageWithTheFirmsFileAndDeletesItAfterTheSave) {
  const std::string dir = folder.file("eksport");
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(kalder::testing::WriteFile(dir + "/alfa.xml", MarloFileOf("123-456-32-18", "Z/1")));
  ASSERT_TRUE(kalder::testing::WriteFile(dir + "/beta.xml", MarloFileOf("111-222-33-44", "Z/2")));
  ASSERT_TRUE(SetSarnetExportDir(dir));
  SetUserIniInt("Import", "Type", kJpkV7 + 1);  // never read by the partner's wizard
  SetUserIniInt("Import", "Delete", 1);
  // False asks for the partner's wizard, which skips the format and folder pages and takes its
  // folder from the one set above.
  CImpWizard wizard(Target(), false);
  ASSERT_TRUE(wizard.Prepare());
  ScopedModalDriver driver({[](QDialog& d) {
    auto& w = dynamic_cast<CImpWizard&>(d);
    ASSERT_EQ(w.GetActivePage(), w.MarloPage());
    EXPECT_FALSE(w.WizardButton(ID_WIZBACK)->isEnabled());
    QListWidget* files = w.MarloPage()->List();
    ASSERT_EQ(files->count(), 2);
    // The first file is preselected because its firm NIP equals the target's once the dashes are
    // disregarded; the other firm's file is listed but left unselected.
    EXPECT_TRUE(files->item(0)->isSelected());
    EXPECT_FALSE(files->item(1)->isSelected());
    kalder::testing::SendKey(&w, Qt::Key_Return);
    ASSERT_EQ(w.GetActivePage(), w.EndPage());
    ASSERT_EQ(w.EndPage()->List()->count(), 1);
    // Back returns to the files and forgets what was to be deleted.
    kalder::testing::SendKey(&w, Qt::Key_Escape);
  }});
  // The cancelled run still holds the file it meant to delete. The list is a plan kept in the
  // wizard, and a caller may act on it only when DoModal returned ID_WIZFINISH.
  EXPECT_NE(wizard.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(wizard.FilesToDelete().size(), 1u);
  ScopedModalDriver finish({[](QDialog& d) {
    auto& w = dynamic_cast<CImpWizard&>(d);
    kalder::testing::SendKey(&w, Qt::Key_Return);
    ASSERT_EQ(w.GetActivePage(), w.EndPage());
    // Going back empties the list, and going forward again fills it anew. That is why the check
    // after the run finds alfa.xml once and not twice.
    w.OnCommand(ID_WIZBACK);
    EXPECT_TRUE(w.FilesToDelete().empty());
    ASSERT_EQ(w.GetActivePage(), w.MarloPage());
    kalder::testing::SendKey(&w, Qt::Key_Return);
    kalder::testing::SendKey(&w, Qt::Key_Return);
  }});
  ASSERT_EQ(wizard.DoModal(), ID_WIZFINISH);
  ASSERT_EQ(wizard.Documents().size(), 1u);
  EXPECT_EQ(wizard.Documents()[0].document.GetNumber(), "Z/1");
  ASSERT_EQ(wizard.FilesToDelete(), std::vector<std::string>{dir + "/alfa.xml"});
  EXPECT_TRUE(std::filesystem::exists(dir + "/alfa.xml")) << "kept until the documents are saved";
  // The deletion happens here, together with a successful save. beta.xml was never selected, so it
  // stays in the folder.
  ASSERT_TRUE(SaveImportedDocuments(Target(), 0, wizard.Documents(), wizard.FilesToDelete()));
  EXPECT_FALSE(std::filesystem::exists(dir + "/alfa.xml"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/beta.xml"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 1);
  // The settings of the pages are saved after every run; the type stays.
  EXPECT_EQ(GetUserIniInt("Import", "Type", 0), kMarlo + 1);
  // The folder was set without a slash at the end and is stored with one.
  EXPECT_EQ(GetUserIniString("Import", "Dir", ""), dir + "/");
}

TEST_F(ImportWizard, ThePartnersCommandWithoutItsLibraryImportsNothing) {
  // Given no handlers, since no dialog is expected; the empty list of runs proves that none
  // opened, while the message box shows that the user was told.
  ScopedModalDriver driver;
  RunCommand(doccmd::kPartnerImport, 3);
  EXPECT_TRUE(driver.runs().empty());
  EXPECT_FALSE(answers.asked().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Ledger"), 0);
}

TEST_F(ImportWizard, KsefDatesAreCheckedInTheirOrder) {
  // A fixed day in place of the clock, so that the limits come out the same whenever the test
  // runs.
  const PackedDate today = MakePackedDate(2024, 3, 20);
  const auto D = [](int y, int m, int d) { return MakePackedDate(y, m, d); };
  struct Case {
    PackedDate first, last;
    int year, month;
    const char* message;
    unsigned id;
    // Tells which of the two date fields the message concerns: true for the end date, false for
    // the start date.
    bool end;
  } cases[] = {
      {D(2024, 3, 1), D(2024, 3, 20), 2024, 3, "", 0, false},
      {D(2021, 12, 31), D(2021, 12, 31), 2021, 12, "Data początkowa nie może być wcześniejsza niż ", 0, false},
      {D(2024, 3, 10), D(2024, 3, 9), 2024, 3, "Data końcowa nie może być wcześniejsza od początkowej", 0, true},
      {D(2024, 3, 1), D(2024, 3, 21), 2024, 3, "Data końcowa nie może być późniejsza niż dzisiejsza", 0, true},
      {D(2024, 2, 28), D(2024, 3, 1), 2024, 3, "Data początkowa musi być z ", 0, false},
      {D(2024, 2, 1), D(2024, 3, 1), 2024, 2, "Data końcowa musi być z ", 0, true},
  };
  for (const Case& c : cases) {
    const KsefDateCheck check = CheckKsefDates(false, true, c.first, false, true, c.last, c.year, c.month, today);
    // The earliest date and the month as the program writes them.
    std::string expected = c.message;
    // Two kinds of message end in a value filled in at run time. The table holds the fixed part,
    // and its ending decides whether the earliest date or the month is added.
    if (expected.ends_with("niż ")) expected += FormatPackedDate(D(2022, 1, 1), true);
    if (expected.ends_with(" z ")) expected += FormatMonthYear(c.year, c.month);
    EXPECT_EQ(check.message, expected);
    EXPECT_EQ(check.endDate, c.end) << c.message;
  }
  // In the calls below, the first flag of each date says that the field is empty and the second
  // that its content is a date. An empty field and an unreadable one give different messages.
  EXPECT_EQ(CheckKsefDates(true, true, 0, false, true, today, 2024, 3, today).message, "Trzeba podać datę początkową");
  EXPECT_EQ(CheckKsefDates(false, false, 0, false, true, today, 2024, 3, today).messageId, 61223u);
  EXPECT_EQ(CheckKsefDates(false, true, today, true, true, 0, 2024, 3, today).message, "Trzeba podać datę końcową");
  // The default end date: on the 1st and 2nd of the month its last day.
  EXPECT_EQ(DefaultKsefEndDate(2024, 3, D(2024, 3, 2)), D(2024, 3, 31));
  // Later in the month the default is two days before today, here 18 March. On 2 March that would
  // fall into February, hence the month's last day above.
  EXPECT_EQ(DefaultKsefEndDate(2024, 3, D(2024, 3, 20)), D(2024, 3, 18));
  // For a month already over, the default stops at its last day, the 29th in the leap year 2024.
  EXPECT_EQ(DefaultKsefEndDate(2024, 2, D(2024, 3, 20)), D(2024, 2, 29));
}

TEST_F(ImportWizard, GalleryOfThePagesInBothSchemes) {
  Store(Invoice(CDate(2024, 3, 10), 1, {Line("A", "Towar", 2, 500, 0, 0), Line("B", "Książka", 1, 50, 0, 2)}));
  const std::string package = ExportMarch();
  const QString dir = QStringLiteral(KALDER_BINARY_DIR "/gallery/");
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString suffix = scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    const struct {
      const char* name;
      unsigned page;
      int format;
    } shots[] = {{"800", kPageType, kPackage}, {"801", kPageDir, kPackage}, {"802", kPageMarlo, kMarlo},
                 {"804", kPageKsef, kKsef},    {"803", kPageEnd, kPackage}};
    for (const auto& s : shots) {
      CImpWizard w(Target(), true);
      ASSERT_TRUE(w.Prepare());
      // The format is set first because it decides which pages and buttons belong to the run being
      // shown.
      w.TypePage()->SetFormat(s.format);
      if (s.page == kPageMarlo) {
        // The partner's folder with the firm's file and another firm's.
        const std::string dir = folder.file("galeria");
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(kalder::testing::WriteFile(dir + "/FV_2024_03.xml", MarloFileOf("123-456-32-18", "Z/1")));
        ASSERT_TRUE(kalder::testing::WriteFile(dir + "/inna_firma.xml", MarloFileOf("111-222-33-44", "Z/2")));
        ASSERT_TRUE(w.MarloPage()->ScanFolder(dir));
      }
      // The handler jumps straight to the final page, past the step that would read the file, so
      // the documents are read and handed to the wizard here.
      if (s.page == kPageEnd) {
        std::vector<ImportedDocument> list;
        ASSERT_TRUE(ReadFormatFile(kPackage, package, Target(), ReadOptions(), list));
        w.Documents() = std::move(list);
      }
      EXPECT_TRUE(kalder::testing::ShootModal(
          [&] { w.DoModal(); }, dir + QStringLiteral("exchange-impwizard-") + s.name + suffix,
          [&](QDialog&) { w.SetActivePage(w.GetPageIndex(
                              s.page == kPageType    ? static_cast<BasePage*>(w.TypePage())
                              : s.page == kPageDir   ? static_cast<BasePage*>(w.DirPage())
                              : s.page == kPageMarlo ? static_cast<BasePage*>(w.MarloPage())
                              : s.page == kPageKsef  ? static_cast<BasePage*>(w.KsefPage())
                                                     : static_cast<BasePage*>(w.EndPage())));
            // The grid belongs to the final page; the other pages have nothing more to check.
            if (s.page != kPageEnd) return;
            // The preview's columns whole: the VAT of the rows and of the total.
            auto* grid = FindCtrlAs<CGrid>(w.EndPage(), ImpPgEnd::kGrid);
            ASSERT_NE(grid, nullptr);
            for (int row : {8, 10}) EXPECT_FALSE(grid->CellRect(row, 3).isEmpty()) << row; }))
          << s.name;
    }
  }
  // The scheme is shared by the whole program, so it is set back for the tests that run after this
  // one.
  SetColorScheme(0);
}

}  // namespace
