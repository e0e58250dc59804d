/*
 * Imports JPK_V7, JPK_FA and JPK_VAT files and checks the documents, messages and notes that come
 * of them. The good files are made by the program's own writers from books and invoices saved in
 * the test, then read back for equal sums, or damaged in one place and expected to be refused.
 * Other tests build small files as text, to pin down how one row splits into documents. The
 * importers fill a vector of ImportedDocument and report through the message box, whose last text
 * the tests compare, so a reworded message has to be changed here too.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>

#include "bank/currency/conversions.h"
#include "base/settings/machineini.h"
#include "jpk/fa/jpkfa.h"
#include "jpk/import/jpkimport.h"
#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"
#include "documents/record/doccodes.h"
#include "jpk/vat/jpkvat.h"
#include "base/xml/xmldom.h"
#include <functional>

namespace {

// The writers take their rows from what is saved, so a test saves first, through Books() or on its
// own, and only then has a file written.
class ImportTest : public JpkImportTest {
 protected:

  // The documents of the firm's March 2024: sales at the basic and reduced
  // rates, a zero-rate export, a purchase and a fixed asset.
  void Books() {
    Doc a = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
    Doc b = SaleDoc(D(2024, 3, 6), "FV/2/2024", 100, 8);
    // The 100 and 8 belong to the reduced rate alone. Left in the basic fields as well, they would
    // raise the basic sums from 1000 and 230 to 1100 and 238.
    b.record.netBasic = b.record.vatBasic = CAmount();
    b.record.netReduced = A(100);
    b.record.vatReduced = A(8);
    Doc e = SaleDoc(D(2024, 3, 7), "FV/3/2024", 0, 0);
    e.record.netZero = A(500);
    // Kind 1 is the one a K_22 amount is read back as; K_21 gives kind 2.
    e.record.zeroRateKind = 1;
    SaveDocs({a, b, e, PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46),
              PurchaseDoc(D(2024, 3, 8), "Z/8", 3000, 690, 5)},
             3, 2024);
  }

  // Both callers run Books() before this, as the document is built for March 2024, the month those
  // books are saved under.
  std::string V7File() {
    V7Document doc(kFirm, 2024, 3, false);
    return NewV7File(doc);
  }

  // The per-rate amounts of documents, summed, as one text.
  static std::string RateSums(const std::vector<ImportedDocument>& docs) {
    CAmount s[10];
    for (const ImportedDocument& d : docs) {
      const DocRecord& r = d.document;
      // The order here is the order of the expected texts in the tests: net and VAT of the basic
      // rate, the same of the reduced rate, then the zero-rate net in the fifth place. A new
      // amount put in the middle would shift them.
      const CAmount v[10] = {r.netBasic,  r.vatBasic,        r.netReduced,      r.vatReduced,
                             r.netZero,   r.netSuperReduced, r.vatSuperReduced, r.netExempt,
                             r.netTaxi,   r.vatTaxi};
      for (int i = 0; i < 10; ++i) s[i] += v[i];
    }
    std::ostringstream out;
    // Each amount is followed by a blank, the last one too, which is why the expected texts end in
    // a blank.
    for (const CAmount& a : s) out << a << ' ';
    return out.str();
  }

  using Importer = bool (*)(const std::string&, const JpkImportContext&,
                            std::vector<ImportedDocument>&);
  // A file of each kind as the program writes it, with what is refused in it.
  struct Kind {
    const char* name;
    // The three importers share one signature, so the tests can run the same damage through each
    // of them by this pointer.
    Importer import;
    std::string good;
    // The period the good file was written for, passed to Context() so that the file and the
    // import agree on the month.
    int year, month;
    std::string unknownVariant;  // the good file naming another variant
    std::string unknownMessage;
    // Both names must occur in the good file as plain elements with no attributes, since the
    // values test finds them by their bare tags.
    const char* amount;  // an element of an amount the importer reads
    const char* date;    // and one of a date
    // Values of the kind's own elements that are refused: element, value,
    // what the message calls it.
    std::vector<std::array<std::string, 3>> own;
  };
  std::vector<Kind> GoodFiles() {
    Books();
    const std::string v7 = V7File();
    FirmRecord firm;
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void, and this one returns the list.
    EXPECT_TRUE(firm.Load(kFirm));
    // JPK_FA is written from stored invoices and not from the documents of Books(), so it needs an
    // invoice of its own within the same month.
    StoreInvoice(Invoice(D(2024, 3, 5), 1, {Line("Towar", 1, 1000.00)}));
    std::vector<JpkOutFile> faFiles;
    WriteJpkFa(kFirm, firm, "A", D(2024, 3, 1), D(2024, 3, 31), &faFiles, nullptr, 3);
    // at() throws when no file was written, where an index would read past the end of the vector.
    const std::string fa = faFiles.at(0).file->ReadAll();
    // The JPK_VAT file is written for March 2019, so it gets documents of that month; the ones
    // saved by Books() lie in 2024.
    SaveDocs({SaleDoc(D(2019, 3, 5), "FV/1/2019", 1000, 230)}, 3, 2019);
    JpkOutFile vatFile;
    // The variant is counted from 0 here: passing 2 writes the form whose WariantFormularza is 3,
    // as the replacement below relies on.
    WriteJpkVat(kFirm, firm, D(2019, 3, 1), D(2019, 3, 31), 2, &vatFile);
    const std::string vat = vatFile.file->ReadAll();
    // A JPK_V7 is told by its kodSystemowy, so that attribute is changed to variant 9; in the
    // other two kinds WariantFormularza is raised by one. The extra values of each kind cover
    // limits of single elements: month 13, a year with a fraction, a number of 51 characters, a
    // country code in small letters, a comma for the decimal point, and grosze in P_19.
    return {
        {"JPK_V7", &ImportJpkV7, v7, 2024, 3,
         std::regex_replace(v7, std::regex("JPK_V7M \\(2\\)"), "JPK_V7M (9)"),
         "Ta wersja programu nie obsługuje JPK_V7M (9) v1-0E", "K_19", "DataWystawienia",
         {{"Miesiac", "13", "liczba"},
          {"Rok", "2024.0", "liczba"},
          {"NrKontrahenta", std::string(51, '7'), "wartość"},
          {"KodKrajuNadaniaTIN", "pl", "wartość"},
          {"PodatekNalezny", "253,00", "kwota"},
          {"P_19", "1100.50", "kwota"}}},
        {"JPK_FA", &ImportJpkFa, fa, 2024, 3,
         std::regex_replace(fa, std::regex("<WariantFormularza>4<"), "<WariantFormularza>5<"),
         "Ta wersja programu nie obsługuje JPK_FA(5) v1-0", "P_13_1", "P_1",
         {{"DataOd", "2024-02-30", "data"}, {"P_14_1", "-", "kwota"}}},
        {"JPK_VAT", &ImportJpkVat, vat, 2019, 3,
         std::regex_replace(vat, std::regex("<WariantFormularza>3<"), "<WariantFormularza>4<"),
         "Ta wersja programu nie obsługuje JPK_VAT(4) v1-1", "K_19", "DataWystawienia",
         {{"DataDo", "2019-03-32", "data"}}},
    };
  }

};

// Writes the month as a JPK_V7 and as a JPK_FA and imports both. No amount may move between rates
// on the way, which a single total would not show.
TEST_F(ImportTest, WrittenFilesImportWithTheSamePerRateAmounts) {
  Books();
  const std::string books = "1000.0000 230.0000 100.0000 8.0000 500.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ";
  std::vector<ImportedDocument> docs;
  JpkImportContext c = Context(2024, 3);
  // Books() saves two purchases as well, while the expected sums are those of the three sales, so
  // the purchases are left out.
  c.salesOnly = true;
  ASSERT_TRUE(ImportJpkV7(File(V7File()), c, docs));
  EXPECT_EQ(RateSums(docs), books);

  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  StoreInvoice(Invoice(D(2024, 3, 5), 1, {Line("Towar", 1, 1000.00)}));
  // The last argument puts this line at the reduced rate: its 100.00 comes back as 100 net and 8
  // VAT, beside the 1000 and 230 of the first invoice.
  StoreInvoice(Invoice(D(2024, 3, 6), 2, {Line("Usługa", 1, 100.00, 1)}));
  std::vector<JpkOutFile> fa;
  WriteJpkFa(kFirm, firm, "A", D(2024, 3, 1), D(2024, 3, 31), &fa, nullptr, 3);
  // Fatal, since the next line takes the first element.
  ASSERT_EQ(fa.size(), 1u);
  // The vector still holds the documents of the JPK_V7. The sums below match only if the importer
  // replaces its content and does not append to it.
  ASSERT_TRUE(ImportJpkFa(fa[0].file->path(), Context(2024, 3), docs));
  // The fifth amount is zero here, as the export of 500 was saved as a document and not as an
  // invoice.
  EXPECT_EQ(RateSums(docs), "1000.0000 230.0000 100.0000 8.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ");
}

TEST_F(ImportTest, WrittenJpkVatImportsWithTheSamePerRateAmounts) {
  Doc a = SaleDoc(D(2019, 3, 5), "FV/1/2019", 1000, 230);
  Doc b = SaleDoc(D(2019, 3, 6), "FV/2/2019", 100, 8);
  b.record.netBasic = b.record.vatBasic = CAmount();
  b.record.netReduced = A(100);
  b.record.vatReduced = A(8);
  SaveDocs({a, b}, 3, 2019);
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  // The same books go through each of the three forms the writer knows, so a change made for the
  // newest one cannot break reading of the older two unnoticed.
  for (int variant = 0; variant <= 2; ++variant) {
    JpkOutFile out;
    WriteJpkVat(kFirm, firm, D(2019, 3, 1), D(2019, 3, 31), variant, &out);
    // Checked before the path is taken, as the writer hands the file back through a pointer.
    ASSERT_TRUE(out.file) << variant;
    std::vector<ImportedDocument> docs;
    ASSERT_TRUE(ImportJpkVat(out.file->path(), Context(2019, 3), docs)) << variant;
    EXPECT_EQ(RateSums(docs),
              "1000.0000 230.0000 100.0000 8.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ")
        << variant;
  }
}

// Compares the two sides of a V7Document: the books side of the one that wrote the file with the
// file side of the one that read it. Sums, taxpayer and rows must all agree, so a field that is
// written but not read, or read into another field, shows up here.
TEST_F(ImportTest, WrittenJpkV7ReadsBackToTheSameRowsAndSums) {
  Books();
  V7Document written(kFirm, 2024, 3, false);
  const std::string xml = NewV7File(written);
  // A second object, so that what is compared comes from the XML and not from anything the first
  // one still holds.
  V7Document read(kFirm, 2024, 3, false);
  ASSERT_TRUE(read.ReadStoredXml(false, xml));
  EXPECT_TRUE(read.fileSums == written.booksSums);
  EXPECT_TRUE(read.fileTaxpayer == written.booksTaxpayer);
  // Each pair names the rows to compare, first as the books gave them, then as the file did.
  for (auto [from, to] : {std::pair{V7RowStore::kBooksSales, V7RowStore::kFileSales},
                          std::pair{V7RowStore::kBooksPurchases, V7RowStore::kFilePurchases}}) {
    // Fatal, as the loop below uses one index for both stores. Equal counts also rule out rows in
    // the file that the books do not have.
    ASSERT_EQ(read.rows().Count(to), written.rows().Count(from));
    EXPECT_EQ(read.rows().ControlSum(to), written.rows().ControlSum(from));
    // Rows are compared by position, so the file has to keep their order too, not just their
    // content.
    for (std::int64_t i = 0; i < written.rows().Count(from); ++i) {
      // Sales and purchases have row types of their own, and Get() fills the one that matches the
      // store.
      if (from == V7RowStore::kBooksSales) {
        SprzedazRow a, b;
        ASSERT_TRUE(written.rows().Get(from, i, a));
        ASSERT_TRUE(read.rows().Get(to, i, b));
        EXPECT_TRUE(a == b) << i;
      } else {
        ZakupRow a, b;
        ASSERT_TRUE(written.rows().Get(from, i, a));
        ASSERT_TRUE(read.rows().Get(to, i, b));
        EXPECT_TRUE(a == b) << i;
      }
    }
  }
}

// Hostile and foreign files: each importer refuses with its message and
// leaves the list empty.
TEST_F(ImportTest, HostileFilesAreRefusedWithTheirMessageAndAnEmptyList) {
  // Each kind goes through the same steps: eight damaged files that must be refused, the good file
  // under another namespace prefix, which must still be read, and the good file blown up past the
  // size limit.
  const std::vector<Kind> kinds = GoodFiles();
  const std::string unreadable = "Nie udało się odczytać pliku XML";
  // The entities multiply by ten at each level: a is 10 characters, b is 100 and c is 1000. That
  // is far below any size limit, so the refusal has to come from the entities themselves.
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE JPK [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><JPK>&c;</JPK>";
  // If the reader resolved this entity, the text of a local file would become part of the
  // document. The whole file must be refused instead.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE JPK [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><JPK>&x;</JPK>";
  for (const Kind& k : kinds) {
    // Replaces the address of each default namespace, leaving elements and values as they were, so
    // that nothing but the namespace can be the ground for refusal.
    const std::string ns = std::regex_replace(
        k.good, std::regex("xmlns=\"[^\"]*\""), "xmlns=\"http://example.com/obcy/\"");
    std::string dtd = k.good;
    // A DOCTYPE has to stand after the XML declaration and before the root element, hence the
    // place just ahead of the root tag. The rest is still the good file, which shows that a DTD
    // alone is enough to be refused.
    dtd.insert(dtd.find("<JPK"), "<!DOCTYPE JPK SYSTEM \"http://example.com/jpk.dtd\">");
    const struct {
      const char* what;
      std::string text;
      std::string message;
    } cases[] = {
        {"malformed", "<JPK><Naglowek></JPK>", unreadable},
        {"cut off", k.good.substr(0, k.good.size() * 9 / 10), unreadable},
        {"entity bomb", bomb, unreadable},
        {"external entity", external, unreadable},
        {"DTD", dtd, unreadable},
        {"foreign namespace", ns, "Ta wersja programu nie obsługuje "},
        {"invalid UTF-8", std::regex_replace(k.good, std::regex("Nabywca"), "Nab\xFF\xFEwca",
                                             std::regex_constants::format_first_only),
         unreadable},
        {"unknown variant", k.unknownVariant, k.unknownMessage},
    };
    // The cut off case keeps nine tenths of the bytes, so the closing root tag is missing; the
    // invalid UTF-8 case puts the bytes FF FE, which no UTF-8 text contains, into the first
    // Nabywca.
    for (const auto& c : cases) {
      // A new one for each case, so that lastText() belongs to this import and not to the one
      // before.
      ScopedMsgBoxAnswers boxes;
      // Starts with one element on purpose: a list that is empty afterwards proves that the
      // importer cleared it, where an empty one would prove nothing.
      std::vector<ImportedDocument> docs(1);
      EXPECT_FALSE(k.import(File(c.text), Context(k.year, k.month), docs)) << k.name << c.what;
      EXPECT_TRUE(docs.empty()) << k.name << " " << c.what;
      // Only the beginning is compared, since the message on a foreign namespace goes on with a
      // form name that differs between the kinds.
      EXPECT_EQ(boxes.lastText().substr(0, c.message.size()), c.message) << k.name << " " << c.what;
    }
    // Any prefix reads alike.
    std::string prefixed = std::regex_replace(k.good, std::regex("<(/?)([A-Za-z_][A-Za-z0-9_]*)([ >])"),
                                              "<$1tns:$2$3");
    // The tags have just become tns:Name, so the declaration has to bind that prefix, or the file
    // would not be well formed. Names that already had a prefix were left alone: the pattern wants
    // a blank or a closing bracket right after the name, and they have a colon there.
    prefixed = std::regex_replace(prefixed, std::regex("xmlns=\""), "xmlns:tns=\"");
    std::vector<ImportedDocument> plain, withPrefix;
    {
      ScopedMsgBoxAnswers boxes;
      EXPECT_TRUE(k.import(File(k.good), Context(k.year, k.month), plain)) << k.name;
      EXPECT_TRUE(k.import(File(prefixed), Context(k.year, k.month), withPrefix)) << k.name;
    }
    // Compared with the import of the unprefixed file and not with fixed numbers, as the three
    // kinds have different sums.
    EXPECT_EQ(RateSums(withPrefix), RateSums(plain)) << k.name;
    // Two empty lists would have equal sums, so this makes sure that something was imported.
    EXPECT_FALSE(plain.empty()) << k.name;
    // Over the size limit: refused unread.
    ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", "1"));
    {
      ScopedMsgBoxAnswers boxes;
      std::vector<ImportedDocument> docs;
      // Blanks between elements keep the XML well formed, which leaves the size as the only reason
      // to refuse it. The 1100 * 1024 added bytes make 1126400, above the 1048576 of one megabyte.
      std::string big = k.good;
      big.insert(big.find("<Naglowek") == std::string::npos ? big.find("<tns:") : big.find("<Naglowek"),
                 std::string(1100 * 1024, ' '));
      EXPECT_FALSE(k.import(File(big), Context(k.year, k.month), docs)) << k.name;
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(boxes.lastText(), "Plik jest za duży, by go zaimportować (ponad 1 MB)") << k.name;
    }
    // Empties the setting again, or the kinds that follow would be imported under the limit of 1
    // MB.
    ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", ""));
  }
}

// A value that is no amount, no date or out of its element's range refuses
// the whole file with a message naming the element and the value; nothing
// is left to book.
TEST_F(ImportTest, ValuesOutsideTheirTypeRefuseTheFileNamingTheirElement) {
  const std::vector<Kind> kinds = GoodFiles();
  // Counted after GoodFiles(), which saves documents itself; the count at the end of the test then
  // shows only what the refused imports would have added.
  const std::int64_t booked = Scalar("SELECT COUNT(*) FROM Ledger");
  for (const Kind& k : kinds) {
    // The amounts fail for different reasons: a blank between digits, a comma, an exponent beyond
    // the range of a double, 17 digits that no longer fit a 64-bit count of ten-thousandths, a
    // third decimal place, and no text at all. The dates fail as a day that February lacks, as
    // zeros, and as a month and day of one digit.
    std::vector<std::array<std::string, 3>> cases = {
        {k.amount, "1 000.00", "kwota"},
        {k.amount, "12,50", "kwota"},
        {k.amount, "1e400", "kwota"},
        {k.amount, "99999999999999999.00", "kwota"},
        {k.amount, "1.005", "kwota"},
        {k.amount, "", "kwota"},
        {k.date, "2024-02-30", "data"},
        {k.date, "0000-00-00", "data"},
        {k.date, "2024-3-5", "data"},
    };
    cases.insert(cases.end(), k.own.begin(), k.own.end());
    for (const auto& [element, value, what] : cases) {
      SCOPED_TRACE(std::string(k.name) + " " + element + " \"" + value + "\"");
      // Only the first match is changed, so a single bad value in an otherwise good file has to be
      // enough for the refusal.
      const std::string file =
          std::regex_replace(k.good, std::regex("<" + element + ">[^<]*</" + element + ">"),
                             "<" + element + ">" + value + "</" + element + ">",
                             std::regex_constants::format_first_only);
      // If the pattern met no element, the good file would be imported unchanged and the test
      // would blame the importer. This stops with the real cause.
      ASSERT_NE(file, k.good);
      ScopedMsgBoxAnswers boxes;
      std::vector<ImportedDocument> docs(1);
      EXPECT_FALSE(k.import(File(file), Context(k.year, k.month), docs));
      EXPECT_TRUE(docs.empty());
      // The message quotes at most 40 characters of a value: the 51 sevens of NrKontrahenta appear
      // as 40 sevens and three dots.
      const std::string shown = value.size() <= 40 ? value : value.substr(0, 40) + "...";
      EXPECT_EQ(boxes.lastText(),
                "Niepoprawna " + what + " w elemencie " + element + ": \"" + shown + "\"");
    }
  }
  // No refused file may have left an entry behind, not even for the rows that stand before the bad
  // value.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), booked);
}

}  // namespace

namespace {

// Opens the JPK and Ewidencja elements and leaves them open: a caller appends its rows and then
// both closing tags. The year and month are those of the Context(2024, 3) the tests pass with it.
// Tests that need another header replace parts of this text, so its Rok and KodFormularza tags
// must keep their spelling.
std::string V7Head() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><JPK xmlns=\"http://crd.gov.pl/wzor/2021/12/27/11148/\">"
         "<Naglowek><KodFormularza kodSystemowy=\"JPK_V7M (2)\" wersjaSchemy=\"1-0E\">JPK_VAT</KodFormularza>"
         "<WariantFormularza>2</WariantFormularza><Rok>2024</Rok><Miesiac>3</Miesiac></Naglowek>"
         "<Podmiot1 rola=\"Podatnik\"><OsobaNiefizyczna><NIP>5260250274</NIP>"
         "<PelnaNazwa>Firma</PelnaNazwa></OsobaNiefizyczna></Podmiot1><Ewidencja>";
}

// The argument goes in last and as it is, so it can hold marks or repeated elements as well as
// amounts. The party, the number F/1 and the date are the same in each row.
std::string SaleRowXml(const std::string& amounts) {
  return "<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>7740001454</NrKontrahenta>"
         "<NazwaKontrahenta>N</NazwaKontrahenta><DowodSprzedazy>F/1</DowodSprzedazy>"
         "<DataWystawienia>2024-03-05</DataWystawienia>" +
         amounts + "</SprzedazWiersz>";
}

// One sales row becomes as many documents as it has kinds of amounts.
TEST_F(ImportTest, SalesRowsOfAJpkV7BecomeDocumentsByKind) {
  // A document has one zero-rate net and one kind for it, so K_21 (kind 2) shares a document with
  // the exempt and basic amounts while K_22 (kind 1) needs a second one. K_23 and K_24 also get
  // their own, and it comes after the sale even where the row lists them first.
  const struct {
    const char* amounts;
    std::vector<std::string> docs;  // per document: "exempt basic vat zero kind"
  } cases[] = {
      {"<K_10>10.00</K_10><K_19>100.00</K_19><K_20>23.00</K_20><K_21>50.00</K_21>",
       {"10.0000 100.0000 23.0000 50.0000 2"}},
      {"<K_10>10.00</K_10><K_19>100.00</K_19><K_20>23.00</K_20><K_21>50.00</K_21><K_22>70.00</K_22>",
       {"10.0000 100.0000 23.0000 50.0000 2", "0.0000 0.0000 0.0000 70.0000 1"}},
      {"<K_23>200.00</K_23><K_24>46.00</K_24><K_19>100.00</K_19><K_20>23.00</K_20>",
       {"0.0000 100.0000 23.0000 0.0000 0", "0.0000 200.0000 46.0000 0.0000 0"}},
  };
  for (const auto& c : cases) {
    std::vector<ImportedDocument> docs;
    ASSERT_TRUE(ImportJpkV7(File(V7Head() + SaleRowXml(c.amounts) + "</Ewidencja></JPK>"),
                            Context(2024, 3), docs))
        << c.amounts;
    // Fatal, since the loop below takes the expected texts by the index of the document.
    ASSERT_EQ(docs.size(), c.docs.size()) << c.amounts;
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const DocRecord& r = docs[i].document;
      std::ostringstream text;
      // int{} makes the kind print as a number even if its type is a character type, which a
      // stream would print as a letter.
      text << r.netExempt << ' ' << r.netBasic << ' ' << r.vatBasic << ' ' << r.netZero << ' '
           << int{r.zeroRateKind};
      EXPECT_EQ(text.str(), c.docs[i]) << c.amounts << " " << i;
    }
  }
}

// The marks of a row are etd:TWybor1, a byte that can only be 1: the XML's
// reading of a byte gives 1 or the file is refused naming the mark; a kind
// of document is one of the schema's texts as they stand (an xsd:string keeps
// its blanks). None of them is dropped without a word.
TEST_F(ImportTest, MarksAndDocumentKindsOfAJpkV7RowAreReadOrTheFileRefused) {
  // A blank or a line break around the 1, a plus sign and a leading zero still read as 1, while 0,
  // 2, two numbers or no text do not. TypDokumentu differs: with its blank, \" RO\" is another
  // text than RO and is refused, and so is ro in small letters.
  const struct {
    const char* element;
    const char* value;
    bool read;
  } cases[] = {
      {"GTU_06", "1", true},   {"GTU_06", " 1", true},  {"GTU_06", "1\n", true}, {"GTU_06", "+1", true},
      {"GTU_06", "01", true},  {"GTU_06", "0", false},  {"GTU_06", "2", false},  {"GTU_06", "XX", false},
      {"GTU_06", "", false},   {"GTU_06", "1 1", false}, {"TP", " 1", true},     {"TP", "0", false},
      {"TP", "tak", false},    {"KorektaPodstawyOpodt", "1", true}, {"KorektaPodstawyOpodt", "2", false},
      {"TypDokumentu", "RO", true}, {"TypDokumentu", " RO", false}, {"TypDokumentu", "XX", false},
      {"TypDokumentu", "ro", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " \"" + c.value + "\"");
    const std::string mark = std::string("<") + c.element + ">" + c.value + "</" + c.element + ">";
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> docs;
    // The mark is put after a valid basic sale, so that an accepted row gives a document to look
    // at and a refused one fails on the mark alone.
    EXPECT_EQ(ImportJpkV7(File(V7Head() + SaleRowXml("<K_19>100.00</K_19><K_20>23.00</K_20>" + mark) +
                               "</Ewidencja></JPK>"),
                          Context(2024, 3), docs),
              c.read);
    if (!c.read) {
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(boxes.lastText(), std::string("Niepoprawna wartość w elemencie ") + c.element + ": \"" +
                                      c.value + "\"");
      // There is no document to check after a refusal.
      continue;
    }
    ASSERT_FALSE(docs.empty()) << boxes.lastText();
    const DocRecord& d = docs[0].document;
    const std::string element = c.element;
    // GTU_06 is bit 5, the number less one, so the field is 32. The four checks run for each
    // accepted case, which also shows that a mark sets no field but its own.
    EXPECT_EQ(d.GTU, element == "GTU_06" ? 1 << 5 : 0);
    EXPECT_EQ((d.proc & procmark::kTP) != 0, element == "TP");
    EXPECT_EQ(d.sprz_kor != 0, element == "KorektaPodstawyOpodt");
    EXPECT_EQ(d.jpkDocType, element == "TypDokumentu" ? ParseSalesDocType("RO") : 0);
  }
}

// The schema gives each element of a JPK_V7 once in its parent (the rows
// aside), in its own namespace, and a value is text alone: a second copy, an
// element of another namespace, a name the row's schema does not have and
// markup inside a value refuse the file naming the element, where the reader
// took the last copy or passed the element over. The first case is the
// valid row.
TEST_F(ImportTest, RepeatedForeignUnknownAndMixedElementsOfAJpkV7RefuseTheFile) {
  // The VAT that goes with the net of 1000.00 in the sales rows, so that what is refused is the
  // changed element and not the amounts.
  const std::string vat = "<K_20>230.00</K_20>";
  // The namespace of shared type definitions. An element put in it is foreign to the file as much
  // as one from urn:x-other.
  const std::string types = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/06/08/eD/DefinicjeTypy/";
  // A purchase row up to its date; the amounts follow, as in SaleRowXml().
  const auto purchase = [](const std::string& amounts) {
    return "<ZakupWiersz><LpZakupu>1</LpZakupu><NrDostawcy>9512345676</NrDostawcy><NazwaDostawcy>D</NazwaDostawcy>"
           "<DowodZakupu>Z/7</DowodZakupu><DataZakupu>2024-03-07</DataZakupu>" + amounts + "</ZakupWiersz>";
  };
  const struct {
    std::string rows;
    std::string refused;  // empty: read, the first document's net 1000.00
    // Defaults to the valid header, so only the cases about the header itself, a second Rok and an
    // attribute of another namespace, have to give one.
    std::string head = V7Head();
  } cases[] = {
      {SaleRowXml("<K_19>1000.00</K_19>" + vat), ""},
      {SaleRowXml("<K_19>1000.00</K_19>" + vat) + SaleRowXml("<K_19>5.00</K_19>"), ""},
      {SaleRowXml("<K_19>1000.00</K_19><K_19>500.00</K_19>" + vat),
       "Element K_19 występuje w elemencie SprzedazWiersz więcej niż raz"},
      {SaleRowXml("<DataWystawienia>2024-03-06</DataWystawienia><K_19>1000.00</K_19>" + vat),
       "Element DataWystawienia występuje w elemencie SprzedazWiersz więcej niż raz"},
      {SaleRowXml("<NrKontrahenta>5260250274</NrKontrahenta><K_19>1000.00</K_19>" + vat),
       "Element NrKontrahenta występuje w elemencie SprzedazWiersz więcej niż raz"},
      {purchase("<K_42>1000.00</K_42><K_43>230.00</K_43><K_42>10.00</K_42>"),
       "Element K_42 występuje w elemencie ZakupWiersz więcej niż raz"},
      {SaleRowXml("<K_19 xmlns=\"urn:x-other\">77.00</K_19><K_19>1000.00</K_19>" + vat),
       "Element K_19 z innej przestrzeni nazw niż plik: \"urn:x-other\""},
      {SaleRowXml("<t:K_19 xmlns:t=\"" + types + "\">1000.00</t:K_19>" + vat),
       "Element K_19 z innej przestrzeni nazw niż plik: \"" + types + "\""},
      {SaleRowXml("<K_19>1000.00</K_19>" + vat + "<K_99>5.00</K_99>"), "Nieznany element K_99 w wierszu SprzedazWiersz"},
      {SaleRowXml("<SW>1</SW><K_19>1000.00</K_19>" + vat), "Nieznany element SW w wierszu SprzedazWiersz"},
      {purchase("<MPP>1</MPP><K_42>1000.00</K_42>"), "Nieznany element MPP w wierszu ZakupWiersz"},
      {SaleRowXml("<K_19>1000.00<x/></K_19>" + vat), "Niepoprawna wartość w elemencie K_19: zawiera element x"},
      {SaleRowXml("<K_19><x/>1000.00</K_19>" + vat), "Niepoprawna wartość w elemencie K_19: zawiera element x"},
      {SaleRowXml("<K_19>1000.00</K_19>" + vat),
       "Element Rok występuje w elemencie Naglowek więcej niż raz",
       std::regex_replace(V7Head(), std::regex("<Rok>2024</Rok>"), "<Rok>2024</Rok><Rok>2023</Rok>")},
      // An attribute of another namespace is not the form's own.
      {SaleRowXml("<K_19>1000.00</K_19>" + vat), "",
       std::regex_replace(V7Head(), std::regex("<KodFormularza "),
                          "<KodFormularza xmlns:o=\"urn:x-other\" o:kodSystemowy=\"JPK_FA (4)\" ")},
  };
  // Two sales rows with the same elements are accepted, as the rule of one copy counts within a
  // parent. SW and MPP are refused although they look like marks, because the header names variant
  // 2 and a row is held to known names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> docs;
    const bool read = ImportJpkV7(File(c.head + c.rows + "</Ewidencja></JPK>"), Context(2024, 3), docs);
    // The cases with no message are the ones that must be read, so one comparison covers both
    // outcomes; a refusal that was not expected prints its text.
    EXPECT_EQ(read, c.refused.empty()) << boxes.lastText();
    if (!c.refused.empty()) {
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(boxes.lastText(), c.refused);
      continue;
    }
    ASSERT_FALSE(docs.empty());
    // In the case of two rows the first has 1000.00 and the second 5.00, so this also checks that
    // the documents follow the order of the rows.
    EXPECT_EQ(docs[0].document.netBasic, A(1000));
  }
}

// The children a row may have are the schema's own, in each variant read.
TEST_F(ImportTest, TheRowsKnownChildrenAreThoseOfTheJpkV7Schemas) {
  // Ordered as variants 1 to 3 of JPK_V7M and then of JPK_V7K, because the variant is taken from
  // the position as i % 3: index 4 is JPK_V7K(2) and gives 1. A new schema has to keep this
  // pattern.
  const char* const schemas[] = {"jpk/Schemat_JPK_V7M(1)_v1-1.xsd",  "jpk/Schemat_JPK_V7M(2)_v1-0E.xsd",
                                 "jpk/Schemat_JPK_V7M(3)_v1-0E.xsd",  "jpk/Schemat_JPK_V7K(1)_v1-1.xsd",
                                 "jpk/Schemat_JPK_V7K(2)_v1-0E.xsd",  "jpk/Schemat_JPK_V7K(3)_v1-0E.xsd"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(schemas[i]);
    XmlDomDocument dom;
    ASSERT_TRUE(dom.Load(std::string(KALDER_SCHEMAS_DIR) + "/" + schemas[i]));
    const XmlElemRef root = XmlFromDomNode(dom.DocumentElement(), true);
    for (const bool sales : {true, false}) {
      // The row element and the names of the elements below it.
      std::vector<std::string> names;
      // A std::function, as the lambda calls itself by name. It goes down through whatever stands
      // between the elements, such as sequences and choices, and collects names in document order.
      // The row element itself is left out, because inRow becomes true only for what lies below
      // it.
      std::function<void(const XmlElemRef&, bool)> walk = [&](const XmlElemRef& e, bool inRow) {
        for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling()) {
          const bool row = c.GetName() == "element" && c.GetAttribute("name") == (sales ? "SprzedazWiersz" : "ZakupWiersz");
          if (inRow && c.GetName() == "element") names.push_back(c.GetAttribute("name"));
          walk(c, inRow || row);
        }
      };
      walk(root, false);
      // The vectors are compared as they stand, so JpkV7RowElements() must list the names in the
      // order of the schema, each as often as it occurs. The monthly and the quarterly form of a
      // variant share one list.
      EXPECT_EQ(names, JpkV7RowElements(i % 3, sales));
    }
  }
}

// A JPK_VAT row: the outside-the-country amount split by art. 100, the 7 %
// or 8 % pair split between the rates by their ratio.
TEST_F(ImportTest, JpkVatRowsSplitTheirAmounts) {
  // Complete up to Podmiot1 but for the closing root tag, which is added after the row.
  const std::string head =
      "<?xml version=\"1.0\"?><JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2017/11/13/1113/\"><Naglowek>"
      "<KodFormularza kodSystemowy=\"JPK_VAT (3)\" wersjaSchemy=\"1-1\">JPK_VAT</KodFormularza>"
      "<WariantFormularza>3</WariantFormularza><DataOd>2019-03-01</DataOd><DataDo>2019-03-31</DataDo>"
      "</Naglowek><Podmiot1><NIP>5260250274</NIP><PelnaNazwa>F</PelnaNazwa></Podmiot1>";
  auto row = [](const std::string& k) {
    return "<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>brak</NrKontrahenta>"
           "<NazwaKontrahenta>N</NazwaKontrahenta><AdresKontrahenta>A</AdresKontrahenta>"
           "<DowodSprzedazy>F/1</DowodSprzedazy><DataWystawienia>2019-03-05</DataWystawienia>" +
           k + "</SprzedazWiersz>";
  };
  // Of the 100.00 in K_11, the 40.00 of K_12 gets a document with the art. 100 flag and the other
  // 60.00 one without. For 200.00 with 15.00 of VAT, 8 % would be 16.00, and each złoty at 4 %
  // takes 0.04 off that; the missing 1.00 makes 25.00 of taxi net with 1.00 of VAT, and leaves
  // 175.00 with 14.00.
  const struct {
    const char* k;
    std::vector<std::string> docs;  // "notSubject art100 reducedNet reducedVat taxiNet taxiVat"
  } cases[] = {
      {"<K_11>100.00</K_11><K_12>40.00</K_12>",
       {"40.0000 1 0.0000 0.0000 0.0000 0.0000", "60.0000 0 0.0000 0.0000 0.0000 0.0000"}},
      {"<K_17>100.00</K_17><K_18>8.00</K_18>", {"0.0000 0 100.0000 8.0000 0.0000 0.0000"}},
      // 8 % and the taxi 4 % of the rate set: a ratio of 7.5 % is one eighth taxi.
      {"<K_17>200.00</K_17><K_18>15.00</K_18>", {"0.0000 0 175.0000 14.0000 25.0000 1.0000"}},
  };
  for (const auto& c : cases) {
    std::vector<ImportedDocument> docs;
    ASSERT_TRUE(ImportJpkVat(File(head + row(c.k) + "</JPK>"), Context(2019, 3), docs)) << c.k;
    ASSERT_EQ(docs.size(), c.docs.size()) << c.k;
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const DocRecord& r = docs[i].document;
      std::ostringstream text;
      // The flag is masked out of vatFlags and shown as 1 or 0, so other flags do not disturb the
      // comparison.
      text << r.netNotSubject << ' ' << ((r.vatFlags & vatflag::kArt100) ? 1 : 0) << ' '
           << r.netReduced << ' ' << r.vatReduced << ' ' << r.netTaxi << ' ' << r.vatTaxi;
      EXPECT_EQ(text.str(), c.docs[i]) << c.k << " " << i;
    }
  }
}

// Amounts the VAT act rules out are imported as the file has them, since
// only its maker knows which is wrong, but told, each naming its row, and
// noted on the row's documents:
// - K_12 (art. 100 ust. 1 pkt 4 services) above K_11, of which it is a part;
// - a WNT's tax (K_24) without its base (K_23);
// - a supply where the buyer is the taxpayer (K_31) dated after October
//   2019, when art. 17 ust. 1 pkt 7 and 8 were repealed;
// - such a supply with a tax on its row that no base of the row bears: its
//   supplier charges none (a row with a taxed sale beside it is no fault);
// - any tax of the row's schema without its base, sales and purchases alike,
//   by the pairs of that schema (K_32 is a tax of a JPK_V7 row, a base of a
//   JPK_VAT(3) row, whose tax is K_33).
TEST_F(ImportTest, AmountsTheVatActRulesOutAreToldNamingTheirRows) {
  // Opens the one message that lists all the findings of a file. It ends with the dash of the
  // first finding, and the later ones in each expected text bring their own line break and dash.
  const std::string lead =
      "Plik zawiera kwoty, których ustawa o VAT nie dopuszcza; zaimportowano je tak, jak są "
      "zapisane:\n- ";
  // The month fills both ends of the period, and day 28 exists in each month. The first literal is
  // wrapped in std::string because two literals cannot be joined with a plus.
  auto vatFile = [](const char* month, const std::string& rows) {
    return std::string(
               "<?xml version=\"1.0\"?><JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2017/11/13/1113/\">"
               "<Naglowek><KodFormularza kodSystemowy=\"JPK_VAT (3)\" wersjaSchemy=\"1-1\">JPK_VAT"
               "</KodFormularza><WariantFormularza>3</WariantFormularza><DataOd>2019-") +
           month + "-01</DataOd><DataDo>2019-" + month + "-28</DataDo></Naglowek><Podmiot1>" +
           "<NIP>5260250274</NIP><PelnaNazwa>F</PelnaNazwa></Podmiot1>" + rows + "</JPK>";
  };
  // Takes the date as an argument, as the rule on K_31 depends on it: 2019-10-10 passes and
  // 2019-12-10 is told.
  auto vatRow = [](int lp, const char* date, const std::string& k) {
    return "<SprzedazWiersz><LpSprzedazy>" + std::to_string(lp) +
           "</LpSprzedazy><NrKontrahenta>7740001454</NrKontrahenta><NazwaKontrahenta>N"
           "</NazwaKontrahenta><AdresKontrahenta>A</AdresKontrahenta><DowodSprzedazy>F/" +
           std::to_string(lp) + "</DowodSprzedazy><DataWystawienia>" + date + "</DataWystawienia>" +
           k + "</SprzedazWiersz>";
  };
  // The row number goes into LpSprzedazy, the number the message names, and into the number of the
  // invoice.
  auto v7Row = [](int lp, const std::string& k) {
    return "<SprzedazWiersz><LpSprzedazy>" + std::to_string(lp) +
           "</LpSprzedazy><NrKontrahenta>DE123456789</NrKontrahenta><NazwaKontrahenta>N"
           "</NazwaKontrahenta><DowodSprzedazy>F/" +
           std::to_string(lp) + "</DowodSprzedazy><DataWystawienia>2024-03-05</DataWystawienia>" +
           k + "</SprzedazWiersz>";
  };
  // Purchases are numbered apart from sales, so a message has to give the kind of row along with
  // its number.
  auto v7Purchase = [](int lp, const std::string& k) {
    return "<ZakupWiersz><LpZakupu>" + std::to_string(lp) +
           "</LpZakupu><NrDostawcy>7740001454</NrDostawcy><NazwaDostawcy>D</NazwaDostawcy>"
           "<DowodZakupu>Z/" +
           std::to_string(lp) + "</DowodZakupu><DataZakupu>2024-03-04</DataZakupu>" + k +
           "</ZakupWiersz>";
  };
  auto vatPurchase = [](int lp, const std::string& k) {
    return "<ZakupWiersz><LpZakupu>" + std::to_string(lp) +
           "</LpZakupu><NrDostawcy>7740001454</NrDostawcy><NazwaDostawcy>D</NazwaDostawcy>"
           "<AdresDostawcy>A</AdresDostawcy><DowodZakupu>Z/" +
           std::to_string(lp) + "</DowodZakupu><DataZakupu>2019-10-04</DataZakupu>" + k +
           "</ZakupWiersz>";
  };
  // In the first case row 4 has base and tax and is not told. Row 5 has two faults: the message
  // lists both, but both of its documents carry the note on the first, K_16. In the fourth case
  // row 1 may have K_31 beside a tax, as K_19 bears it, while the K_20 of row 2 has no base and is
  // told twice, once for K_31 and once for itself.
  const struct {
    const char* name;
    bool v7;
    int year, month;
    std::string file;
    std::string told;
    // An empty text stands for a document without a note. A row that splits has one entry for each
    // of its documents, so the list can be longer than the rows.
    std::vector<std::string> notes;  // of each document, in order
  } cases[] = {
      {"JPK_V7M (2): every tax without its base",
       true,
       2024,
       3,
       V7Head() + v7Row(1, "<K_28>230.00</K_28>") + v7Row(2, "<K_32>46.00</K_32>") +
           v7Row(3, "<K_26>23.00</K_26>") + v7Row(4, "<K_27>1000.00</K_27><K_28>230.00</K_28>") +
           v7Row(5, "<K_16>5.00</K_16><K_30>23.00</K_30>") + v7Purchase(1, "<K_41>23.00</K_41>") +
           v7Purchase(2, "<K_42>100.00</K_42><K_43>23.00</K_43>") + "</Ewidencja></JPK>",
       "K_28 wiersza SprzedazWiersz nr 1 (230.00) to podatek od importu usług (bez usług z art. "
       "28b) bez jego podstawy (K_27)\n- K_32 wiersza SprzedazWiersz nr 2 (46.00) to podatek od "
       "dostawy towarów, dla których podatnikiem jest nabywca (art. 17 ust. 1 pkt 5) bez jego "
       "podstawy (K_31)\n- K_26 wiersza SprzedazWiersz nr 3 (23.00) to podatek od importu towarów "
       "rozliczanego zgodnie z art. 33a bez jego podstawy (K_25)\n- K_16 wiersza SprzedazWiersz nr "
       "5 (5.00) to podatek od dostaw i usług w kraju według stawki 5% bez jego podstawy (K_15)\n- "
       "K_30 wiersza SprzedazWiersz nr 5 (23.00) to podatek od importu usług, do których stosuje "
       "się art. 28b bez jego podstawy (K_29)\n- K_41 wiersza ZakupWiersz nr 1 (23.00) to podatek "
       "naliczony od nabycia środków trwałych bez jego podstawy (K_40)",
       {"podatek od importu usług (K_28) bez podstawy (K_27)",
        "podatek art. 17 ust. 1 pkt 5 (K_32) bez podstawy (K_31)",
        "podatek od importu towarów (K_26) bez podstawy (K_25)", "",
        "podatek 5% (K_16) bez podstawy (K_15)", "podatek 5% (K_16) bez podstawy (K_15)",
        "podatek od środków trwałych (K_41) bez podstawy (K_40)", ""}},
      {"JPK_VAT (3): its own pairs",
       false,
       2019,
       10,
       vatFile("10", vatRow(1, "2019-10-10", "<K_32>1000.00</K_32>") +
                         vatRow(2, "2019-10-11", "<K_33>230.00</K_33>") +
                         vatPurchase(1, "<K_46>23.00</K_46>") +
                         vatPurchase(2, "<K_44>23.00</K_44>")),
       "K_33 wiersza SprzedazWiersz nr 2 (230.00) to podatek od dostawy towarów, dla których "
       "podatnikiem jest nabywca (art. 17 ust. 1 pkt 5) bez jego podstawy (K_32)\n- K_46 wiersza "
       "ZakupWiersz nr 1 (23.00) to podatek naliczony od nabycia pozostałych towarów i usług bez "
       "jego podstawy (K_45)\n- K_44 wiersza ZakupWiersz nr 2 (23.00) to podatek naliczony od "
       "nabycia środków trwałych bez jego podstawy (K_43)",
       {"", "podatek art. 17 ust. 1 pkt 5 (K_33) bez podstawy (K_32)",
        "podatek od pozostałych nabyć (K_46) bez podstawy (K_45)",
        "podatek od środków trwałych (K_44) bez podstawy (K_43)"}},
      {"K_31 of December 2019",
       false,
       2019,
       12,
       vatFile("12", vatRow(1, "2019-12-10", "<K_31>50000.00</K_31>")),
       "K_31 wiersza SprzedazWiersz nr 1 ma datę 2019-12-10, a dostawy, dla których podatnikiem "
       "jest nabywca zgodnie z art. 17 ust. 1 pkt 7 i 8 ustawy o VAT, są tylko do 31 października "
       "2019 r.",
       {"K_31 po październiku 2019 r."}},
      {"K_31 with a tax",
       false,
       2019,
       10,
       vatFile("10", vatRow(1, "2019-10-10",
                            "<K_19>1000.00</K_19><K_20>230.00</K_20><K_31>5000.00</K_31>") +
                         vatRow(2, "2019-10-11", "<K_20>4600.00</K_20><K_31>20000.00</K_31>")),
       "K_31 wiersza SprzedazWiersz nr 2 ma podatek bez jego podstawy (K_20 4600.00), a dostawca, "
       "gdy podatnikiem jest nabywca, nie nalicza podatku\n- K_20 wiersza SprzedazWiersz nr 2 "
       "(4600.00) to podatek od dostaw i usług w kraju według stawki 22% albo 23% bez jego "
       "podstawy (K_19)",
       {"", "", "K_31 z podatkiem", "K_31 z podatkiem"}},
      {"K_12 above K_11 and a WNT's tax without its base",
       true,
       2024,
       3,
       V7Head() + v7Row(1, "<K_11>5000.00</K_11><K_12>1000.00</K_12>") +
           v7Row(2, "<K_11>1000.00</K_11><K_12>5000.00</K_12>") + v7Row(3, "<K_24>2300.00</K_24>") +
           "</Ewidencja></JPK>",
       "K_12 wiersza SprzedazWiersz nr 2 (5000.00) jest większa niż K_11 (1000.00), a usługi z "
       "art. 100 ust. 1 pkt 4 ustawy o VAT są częścią dostaw poza terytorium kraju\n- K_24 "
       "wiersza SprzedazWiersz nr 3 (2300.00) to podatek od wewnątrzwspólnotowego nabycia "
       "towarów bez jego podstawy (K_23)",
       {"", "", "K_12 większa niż K_11", "K_12 większa niż K_11",
        "podatek WNT (K_24) bez podstawy (K_23)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ImportedDocument> docs;
    const std::string path = File(c.file);
    // The import must succeed although the amounts are told; if it does not, the message it gave
    // is printed.
    ASSERT_TRUE(c.v7 ? ImportJpkV7(path, Context(c.year, c.month), docs)
                     : ImportJpkVat(path, Context(c.year, c.month), docs))
        << answers.lastText();
    // The whole message is compared, so an extra finding about a correct row fails the test as a
    // missing one does.
    EXPECT_EQ(answers.lastText(), lead + c.told);
    ASSERT_EQ(docs.size(), c.notes.size());
    for (std::size_t i = 0; i < docs.size(); ++i)
      EXPECT_EQ(docs[i].result.code ? docs[i].result.Describe() : "", c.notes[i]) << i;
  }
}

// JPK_FA: a foreign invoice gets an estimated rate from its VAT in PLN; an
// invoice of P_15 alone gives no document; a settlement invoice's line gives
// its net to book (from its gross with a note).
TEST_F(ImportTest, JpkFaInvoicesRatesAndSettlements) {
  const std::string head =
      "<?xml version=\"1.0\"?><JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/17/02171/\"><Naglowek>"
      "<KodFormularza kodSystemowy=\"JPK_FA (4)\" wersjaSchemy=\"1-0\">JPK_FA</KodFormularza>"
      "<WariantFormularza>4</WariantFormularza><DataOd>2024-03-01</DataOd><DataDo>2024-03-31</DataDo>"
      "</Naglowek><Podmiot1><IdentyfikatorPodmiotu><NIP>5260250274</NIP><PelnaNazwa>F</PelnaNazwa>"
      "</IdentyfikatorPodmiotu></Podmiot1>";
  // Four invoices and then the lines, which belong to an invoice by P_2B equal to its P_2A. The
  // last two name an advance invoice in NrFaZaliczkowej, which makes them settlements; one line
  // gives a gross amount and its rate, the other a quantity and a net price.
  const std::string invoices =
      "<Faktura><KodWaluty>EUR</KodWaluty><P_1>2024-03-05</P_1><P_2A>1/A</P_2A>"
      "<P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1><P_14_1W>99.36</P_14_1W><P_15>123.00</P_15>"
      "<RodzajFaktury>VAT</RodzajFaktury></Faktura>"
      "<Faktura><KodWaluty>PLN</KodWaluty><P_1>2024-03-06</P_1><P_2A>2/A</P_2A><P_15>50.00</P_15>"
      "<RodzajFaktury>VAT</RodzajFaktury></Faktura>"
      "<Faktura><KodWaluty>PLN</KodWaluty><P_1>2024-03-07</P_1><P_2A>3/A</P_2A>"
      "<P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1><P_15>123.00</P_15>"
      "<RodzajFaktury>VAT</RodzajFaktury><NrFaZaliczkowej>Z/1</NrFaZaliczkowej></Faktura>"
      "<Faktura><KodWaluty>PLN</KodWaluty><P_1>2024-03-08</P_1><P_2A>4/A</P_2A>"
      "<P_13_1>150.00</P_13_1><P_14_1>34.50</P_14_1><P_15>184.50</P_15>"
      "<RodzajFaktury>VAT</RodzajFaktury><NrFaZaliczkowej>Z/2</NrFaZaliczkowej></Faktura>"
      "<FakturaWiersz><P_2B>3/A</P_2B><P_7>T</P_7><P_11A>123.00</P_11A><P_12>23</P_12></FakturaWiersz>"
      "<FakturaWiersz><P_2B>4/A</P_2B><P_7>T</P_7><P_8B>1.50005</P_8B><P_9A>100.00</P_9A>"
      "</FakturaWiersz>";
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ImportJpkFa(File(head + invoices + "</JPK>"), Context(2024, 3), docs));
  // Three of four: invoice 2/A has nothing but P_15, so the documents after it move up and docs[1]
  // is 3/A.
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].document.cy_code, "EUR");
  // The rate comes from the VAT in both currencies: 99.36 / 23.00 is 4.32, so 100 EUR are 432 PLN.
  // The check goes through the conversion and so does not depend on how xrate is kept.
  EXPECT_EQ(AmountToPlnAtRate(A(100), docs[0].document.xrate, true), A(432));
  EXPECT_EQ(docs[0].result.text, "kurs waluty jest przybliżony");
  EXPECT_EQ(docs[1].document.bookAmount, A(94.71));
  EXPECT_EQ(docs[1].result.text, "kwota do zaksięgowania może być niedokładna");
  // A quantity of six places is rounded to the four an amount keeps; one of
  // seven is no quantity of the schema.
  EXPECT_EQ(docs[2].document.bookAmount, A(150.01));
  std::string seven = head + invoices + "</JPK>";
  // Seven characters are replaced, the length of 1.50005, by a longer number, so the tags around
  // it stay whole.
  seven.replace(seven.find("1.50005"), 7, "1.5000001");
  EXPECT_FALSE(ImportJpkFa(File(seven), Context(2024, 3), docs));
  EXPECT_EQ(answers.lastText(), "Niepoprawna ilość w elemencie P_8B: \"1.5000001\"");
  // A rate that is not wholly a number is not its leading digits.
  std::string rate = head + invoices + "</JPK>";
  // The nine characters are the opening tag, 23 and the bracket that starts the closing tag, which
  // the new text puts back.
  rate.replace(rate.find("<P_12>23<"), 9, "<P_12>23%<");
  EXPECT_FALSE(ImportJpkFa(File(rate), Context(2024, 3), docs));
  EXPECT_EQ(answers.lastText(), "Niepoprawna liczba w elemencie P_12: \"23%\"");
}

}  // namespace
