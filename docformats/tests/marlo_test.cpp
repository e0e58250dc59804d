/*
 * Assembles Marlo-XML files from small string builders, then takes them through the two steps an
 * import needs: ScanMarloFolder lists the files, and ReadMarloFiles turns the chosen ones into
 * documents. The first test is a table with one file per case, covering how amounts, dates,
 * parties and options shape a document. The second works on a folder of mixed entries and checks
 * which are listed, read, reported and offered for deletion.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/marlo/marloreader.h"
#include "docformats/tests/doctest.h"
#include "documents/record/doccodes.h"
#include "platform/testing/tempdir.h"

namespace marlo_test {

// Documents point to these cards by their lp value. Card 1 is a firm with its name in two parts,
// while card 2 is marked as a person, which the receipt-invoice cases depend on.
const std::string kCards =
    "<kartoteki><kartoteka><lp>1</lp><nip>526-025-02-74</nip><nazwa1>Firma</nazwa1><nazwa2>Sp. z o.o.</nazwa2>"
    "<adres-telefon><adres>Prosta 5</adres><kod-pocztowy>90-001</kod-pocztowy><miejscowosc>Łódź</miejscowosc>"
    "</adres-telefon></kartoteka><kartoteka><lp>2</lp><nazwa1>Jan Nowak</nazwa1><czy-osobowa>true</czy-osobowa>"
    "</kartoteka></kartoteki>";

// The info block and the cards follow the documents, so a buyer's number appears in the file
// before the card it refers to. The default NIP has dashes so that the folder test can see them
// removed.
std::string Marlo(const std::string& documents, const std::string& system = "12",
                  const std::string& nip = "111-222-33-44") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokumenty>" + documents +
         "<info><id-systemu><nip-firmy>" + nip + "</nip-firmy><nr-systemu>" + system +
         "</nr-systemu></id-systemu></info>" + kCards + "</dokumenty>";
}
// The symbol carries both the kind of amount and the rate, as its last part:
// kwd-netto-transakcji-23 is a net at 23 %.
std::string Kwota(const std::string& symbol, const std::string& value) {
  return "<kwota><symbol>" + symbol + "</symbol><wartosc>" + value + "</wartosc></kwota>";
}
// The extra header text comes after the fixed fields, so a case can repeat one of them. The
// other-month case adds a second issue date, 2024-04-30, and expects code 6, which means the later
// date counts.
std::string Document(const std::string& type, const std::string& header, const std::string& amounts) {
  return "<dokument><naglowek><nr-dokumentu>" + type + "/1</nr-dokumentu><typ-dokumentu>" + type +
         "</typ-dokumentu><data-wystawienia>2024-05-10</data-wystawienia>" + header +
         "</naglowek><podsumowanie-fk><kwoty>" + amounts + "</kwoty></podsumowanie-fk></dokument>";
}
const std::string kSale23 = Kwota("kwd-netto-transakcji-23", "100.00") + Kwota("kwd-vat-transakcji-23", "23.00");

// The defaults describe a plain import: one document, no message, no change of options. The set
// function adjusts the options and context before reading, and check looks at the imported
// document.
struct Case {
  const char* what;
  std::string file;
  std::size_t count = 1;
  std::string message = "";
  std::function<void(const ImportedDocument&)> check = nullptr;
  std::function<void(MarloOptions&, DocImportContext&)> set = nullptr;
  // Answers for the message boxes. The cancelled KSeF case leaves this empty and expects nothing
  // to be read, while the case that goes on queues IDOK.
  std::deque<int> answers = {};
};

TEST(MarloReader, Cases) {
  const std::string none = "Nie znaleziono dokumentów do zaimportowania";
  // In the case of dropped documents each of the four fails for a different reason, so a count of
  // 0 proves all four rules at once: a single one let through would raise it.
  const Case cases[] = {
      {"a sale at 23 % with its buyer, the system number kept",
       Marlo(Document("FS", "<nabywca>1</nabywca><nr-ksef>5260250274-20240510-0A1B2C3D4E5F-6A</nr-ksef>"
                            "<gid>G-1</gid><oznaczenia-jpk>GTU_06,TP</oznaczenia-jpk>",
                      kSale23)),
       1, "",
       [](const ImportedDocument& i) {
         const DocRecord& d = i.document;
         EXPECT_EQ(d.group, 1);
         EXPECT_EQ(d.netBasic, A("100"));
         EXPECT_EQ(d.vatBasic, A("23"));
         EXPECT_TRUE(d.inVat);
         // Both name parts of the card are joined with a space, and the address puts postal code
         // and town before the street.
         EXPECT_EQ(d.GetContractorName(), "Firma Sp. z o.o.");
         EXPECT_EQ(d.GetContractorAddress(), "90-001 Łódź, Prosta 5");
         // The system number is kept only if the parsed value prints back as the same text: "12"
         // does, but "00012" would print as "12", so the next case expects 0.
         EXPECT_EQ(d.spareLong, 12);
         EXPECT_EQ(d.ref, "5260250274-20240510-0A1B2C3D4E5F-6A");
         EXPECT_EQ(d.xid, "G-1");
         // The bit is the GTU number less one, so GTU_06 sets bit 5. TP from the same
         // comma-separated list goes to proc instead.
         EXPECT_EQ(d.GTU, 1 << 5);
         EXPECT_EQ(d.proc, procmark::kTP);
         EXPECT_EQ(i.result.code, 0);
       }},
      {"a system number that does not read back is ignored", Marlo(Document("FS", "", kSale23), "00012"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.spareLong, 0); }},
      {"a purchase: both net symbols fill 23 %, the later wins; received in May",
       Marlo(Document("FZ", "<kontrahent>1</kontrahent><data-otrzymania>2024-05-14</data-otrzymania>",
                      Kwota("kwd-netto-23", "50.00") + Kwota("kwd-netto-transakcji-23", "80.00") +
                          Kwota("kwd-vat-transakcji-23", "18.40"))),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 2);
         // The second symbol replaces the first amount; adding them would give 130. The VAT of
         // 18.40 is 23 % of 80, so it agrees with the amount kept.
         EXPECT_EQ(i.document.netBasic, A("80"));
         // The date of receipt becomes the document date, while the issue date is kept in InvDate.
         EXPECT_EQ(i.document.DocDate, MakePackedDate(2024, 5, 14));
         EXPECT_EQ(i.document.InvDate, MakePackedDate(2024, 5, 10));
         // This holds with default options; the next case sets purchasesSettled and expects the
         // flag to be off.
         EXPECT_TRUE(i.document.hasPayments);
       }},
      {"purchases settled on time are not tracked", Marlo(Document("FZ", "", kSale23)), 1, "",
       [](const ImportedDocument& i) { EXPECT_FALSE(i.document.hasPayments); },
       [](MarloOptions& o, DocImportContext&) { o.purchasesSettled = true; }},
      {"an internal purchase reads the purchase symbols",
       Marlo(Document("FWV", "", Kwota("kwd-netto-zakupu-8", "10") + Kwota("kwd-vat-zakupu-8", "0.80") + kSale23)),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_FALSE(i.document.inBook);
         EXPECT_EQ(i.document.netReduced, A("10"));
         // The file also holds the sale symbols at 23 %, so a zero here shows that they are
         // ignored for this type.
         EXPECT_TRUE(i.document.netBasic.IsZero());
       }},
      {"exempt, not subject, 0 % and a VAT on exempt",
       Marlo(Document("FZ", "",
                      Kwota("kwd-netto-zw", "5") + Kwota("kwd-netto-np", "6") + Kwota("kwd-netto-0", "7") +
                          Kwota("kwd-vat-zw", "1"))),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.netExempt, A("5"));
         EXPECT_EQ(i.document.netNotSubject, A("6"));
         EXPECT_EQ(i.document.netZero, A("7"));
         // An exempt amount has no VAT to go with it, so kwd-vat-zw is reported by its whole
         // symbol. The three net amounts are stored all the same.
         EXPECT_EQ(i.result.code, 10);
         EXPECT_EQ(i.result.text, "kwd-vat-zw");
       }},
      {"an unknown rate of a sale", Marlo(Document("FS", "", Kwota("kwd-netto-transakcji-abc", "5"))), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.result.code, 10);
         // Here only the rate part of the symbol is quoted, unlike the exempt VAT case above.
         EXPECT_EQ(i.result.text, "nieznana stawka: abc");
       }},
      {"no VAT entry: the first amount to the book", Marlo(Document("RZ", "", Kwota("razem", "321.00"))), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_FALSE(i.document.inVat);
         // With no VAT entry there are no net fields to take the book amount from, so it comes
         // from the first amount, whatever its symbol.
         EXPECT_EQ(i.document.bookAmount, A("321"));
       }},
      {"a fiscal-receipt invoice: out of the book, type FP",
       Marlo(Document("FS", "<nabywca>2</nabywca><status-fiskalny>P</status-fiskalny>", kSale23)), 1, "",
       [](const ImportedDocument& i) {
         // Leaving the book does not stop the import: the document is still in the list and
         // carries the type FP.
         EXPECT_FALSE(i.document.inBook);
         EXPECT_EQ(i.document.jpkDocType, kJpkFP);
       }},
      {"a fiscal-receipt invoice to a person skipped before October 2020",
       Marlo(Document("FS", "<nabywca>2</nabywca><status-fiskalny>F</status-fiskalny>", kSale23)), 0, none,
       nullptr,
       [](MarloOptions& o, DocImportContext& c) {
         o.skipPersonReceiptInvoices = true;
         // September 2020 is the last month in which the option works. The month comes from the
         // import context, not from the document, whose date stays in May 2024.
         c.year = 2020, c.month = 9;
       }},
      {"the skip option does nothing from October 2020",
       Marlo(Document("FS", "<nabywca>2</nabywca><status-fiskalny>F</status-fiskalny>", kSale23)), 1, "", nullptr,
       [](MarloOptions& o, DocImportContext&) { o.skipPersonReceiptInvoices = true; }},
      {"documents dropped: unknown type, K before the type, no amounts, sales not wanted",
       Marlo(Document("XX", "", kSale23) +
             "<dokument><naglowek><rodzaj-dokumentu>K</rodzaj-dokumentu><typ-dokumentu>FZ</typ-dokumentu>"
             "</naglowek><podsumowanie-fk><kwoty>" + kSale23 + "</kwoty></podsumowanie-fk></dokument>" +
             "<dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu></naglowek></dokument>" +
             Document("FS", "", kSale23)),
       0, none, nullptr, [](MarloOptions& o, DocImportContext&) { o.importSales = false; }},
      {"another month: code 6", Marlo(Document("FS", "<data-wystawienia>2024-04-30</data-wystawienia>", kSale23)),
       1, "", [](const ImportedDocument& i) { EXPECT_EQ(i.result.code, 6); }},
      {"a firm on the KSeF test environment, OK: no KSeF numbers",
       Marlo(Document("FS", "<nr-ksef>5260250274-20240510-0A1B2C3D4E5F-6A</nr-ksef>", kSale23)), 1,
       "Jeśli importowany plik zawiera numery KSeF, to będą pominięte, bo pochodzą ze środowiska produkcyjnego "
       "KSeF - innego niż ustawiono w danych firmy",
       [](const ImportedDocument& i) { EXPECT_TRUE(i.document.ref.empty()); },
       [](MarloOptions&, DocImportContext& c) { c.ksefTest = true; }, {IDOK}},
      {"the same, cancelled: nothing read", Marlo(Document("FS", "", kSale23)), 0,
       "Jeśli importowany plik zawiera numery KSeF, to będą pominięte, bo pochodzą ze środowiska produkcyjnego "
       "KSeF - innego niż ustawiono w danych firmy",
       nullptr, [](MarloOptions&, DocImportContext& c) { c.ksefTest = true; }},
  };
  kalder::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same file, so the scan finds exactly one.
    WriteBytes(dir.file("m.xml"), c.file);
    std::vector<MarloFile> files;
    ASSERT_TRUE(ScanMarloFolder(dir.path(), files));
    // Created after the scan, so that the message compared below comes from the reading alone.
    ScopedMsgBoxAnswers boxes(c.answers);
    MarloOptions options;
    DocImportContext context = TestContext();
    // Runs after the options and context have their defaults, so a case states only what differs.
    if (c.set) c.set(options, context);
    std::vector<ImportedDocument> list;
    std::vector<std::string> toDelete;
    const bool read = ReadMarloFiles(dir.path(), files, options, context, list, toDelete);
    // deleteFiles is off by default, so nothing may be offered for deletion, even after a
    // successful read.
    EXPECT_TRUE(toDelete.empty());
    ExpectImported(read, boxes, list, c.count, c.message, c.check);
  }
}

// The folder's files: only plain Marlo-XML files directly in it; the chosen
// ones read, a broken one told and passed over, the read ones to delete.
TEST(MarloReader, FolderScanAndReadingOfTheChosenFiles) {
  kalder::testing::TempDir dir;
  const std::string sale = Marlo(Document("FS", "", kSale23));
  WriteBytes(dir.file("b.xml"), sale);
  WriteBytes(dir.file("a.xml"), Marlo(Document("FZ", "", kSale23), "7", "9999999999"));
  // Well-formed XML with another root element: the extension alone does not make it a Marlo file.
  // The text file below is the reverse, with the right content under the wrong extension.
  WriteBytes(dir.file("other.xml"), "<?xml version=\"1.0\"?><paczka/>");
  WriteBytes(dir.file("notes.txt"), sale);
  std::filesystem::create_directory(dir.file("sub.xml"));
  kalder::testing::TempDir outside;
  WriteBytes(outside.file("x.xml"), sale);
  // The link points to a valid Marlo file, so if it is left out of the list, that is because it is
  // a link and not because of its content.
  ASSERT_EQ(::symlink(outside.file("x.xml").c_str(), dir.file("link.xml").c_str()), 0);
  std::vector<MarloFile> files;
  {
    ScopedMsgBoxAnswers boxes;
    ASSERT_TRUE(ScanMarloFolder(dir.path(), files));
    // Entries that do not qualify are left out without a message.
    EXPECT_EQ(boxes.lastText(), "");
  }
  ASSERT_EQ(files.size(), 2u);
  // The title is the file name without its extension, and a comes before b although it was written
  // later.
  EXPECT_EQ(files[0].title, "a");
  EXPECT_EQ(files[0].nip, "9999999999");
  EXPECT_EQ(files[0].systemNumber, "7");
  EXPECT_EQ(files[1].title, "b");
  EXPECT_EQ(files[1].nip, "1112223344");

  // A file cut after the scan, a link named as chosen: told, passed over.
  WriteBytes(dir.file("c.xml"), sale.substr(0, sale.size() / 2));
  std::vector<MarloFile> chosen = files;
  // Only the title is filled in, which is enough for the reader to build the path it reports.
  chosen.push_back({"", "c", ""});
  chosen.push_back({"", "link", ""});
  // This title climbs out of the folder. With both temporary directories under one parent it leads
  // to a real Marlo file, so the refusal is not due to a missing one.
  chosen.push_back({"", "../" + std::filesystem::path(outside.path()).filename().string() + "/x", ""});
  MarloOptions options;
  options.deleteFiles = true;
  std::vector<ImportedDocument> list;
  std::vector<std::string> toDelete;
  {
    ScopedMsgBoxAnswers boxes;
    // The result is true although three of the five chosen files fail, because the other two were
    // read.
    EXPECT_TRUE(ReadMarloFiles(dir.path(), chosen, options, TestContext(), list, toDelete));
    // Stops the test before the indexing below. The boxes follow the order of the chosen files.
    ASSERT_EQ(boxes.asked().size(), 3u);
    EXPECT_EQ(boxes.asked()[0].text, "Nie udało się odczytać pliku " + dir.file("c.xml"));
    EXPECT_EQ(boxes.asked()[1].text, "Nie udało się odczytać pliku " + dir.file("link.xml"));
  }
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].document.spareLong, 7);
  // Only files that were read are offered for deletion; the three that failed must not appear.
  EXPECT_EQ(toDelete, (std::vector<std::string>{dir.file("a.xml"), dir.file("b.xml")}));

  const struct {
    const char* what;
    std::string folder;
    std::string message;
  } refusals[] = {
      {"a missing folder", dir.file("none"), "Błędna nazwa katalogu:\n" + dir.file("none") + "/"},
      {"a folder without Marlo-XML files", outside.path(), "W katalogu " + outside.path() + "/ nie ma plików Marlo-XML"},
  };
  // Leaves the outside folder without Marlo files for the second refusal. It cannot happen
  // earlier, because the link and the climbing title above both need the file to exist.
  std::filesystem::remove(outside.file("x.xml"));
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    ScopedMsgBoxAnswers boxes;
    EXPECT_FALSE(ScanMarloFolder(r.folder, files));
    // Both messages show the folder with a slash added at the end.
    EXPECT_EQ(boxes.lastText(), r.message);
  }
}

}  // namespace marlo_test
