#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/msgbox/msgbox_answers.h"
#include "base/text/ansi.h"
#include "docformats/am/amreader.h"
#include "docformats/ams/amsreader.h"
#include "docformats/epp/eppreader.h"
#include "docformats/kpm/kpmreader.h"
#include "docformats/marlo/marloreader.h"
#include "docformats/mkx/mkxreader.h"
#include "docformats/optima/optimareader.h"
#include "docformats/package/packagereader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace hostilevalues_test {

// Values no field of these formats holds as written.
const std::vector<std::string> kAmounts = {"1e400", "1 000,00",  "1 000.00",   "dziesięć zł",
                                           "NaN",   "-",         "12,345,67",  "99999999999999999999"};
const std::vector<std::string> kIsoDates = {"2024-02-30", "0000-00-00", "NaN", "-", "2024-5-1", "dziesiąty"};
const std::vector<std::string> kCompactDates = {"20240230", "00000000", "NaN", "-", "2024-5-1", "2024-05-01"};

// One place of a reader's file where a value stands: the file around a
// value, the place the report names and the values tried there.
struct Slot {
  const char* what;
  std::function<std::string(const std::string& value)> file;
  std::string place;
  std::vector<std::string> values;
  // The value as the report quotes it, when the text written is not the
  // value itself (a TAB shifting the fields).
  std::function<std::string(const std::string& value)> quoted = nullptr;
  int registerKind = regkind::kBookVat;
};

struct Reader {
  const char* name;
  const char* file;
  std::function<bool(const std::string& folder, const DocImportContext& c, std::vector<ImportedDocument>& list)> read;
  std::vector<Slot> slots;
};

std::string Ansi(const std::string& utf8) { return Utf8ToAnsi(utf8); }

// MKX: a purchase, its amount and a VAT line; a lump-sum sale's booking date.
std::string MkxDoc(const std::string& day, const std::string& amount, const std::string& words = "zakup",
                   const std::string& more = "") {
  return "D\t" + day + "\t" + amount + "\tFV/1\t\tFirma\tProsta 5\t\t\t\t" + words + more + "\r\n";
}

// AM: a document line and its VAT line.
std::string AmFile(const std::string& date, const std::string& amount, const std::string& net) {
  std::string dok = "\"DOK\";\"FVS\";;\"FV/1\";;" + date + ";;;" + amount + ";K1;;\"5260250274\"";
  std::string vat = "\"VAT\";\"ZW\";;;;" + net + ";23.00;;;;;";
  for (int i = 12; i < 18; ++i) dok += ";";
  for (int i = 12; i < 39; ++i) vat += ";";
  return Ansi(dok + ";\"FVZ\"\r\n" + vat + ";23.00;\r\n");
}

// EDI++: the information record, one sale and its content line (line 6).
std::string EppFile(const std::string& date, const std::string& net, const std::string& rate = "") {
  std::string info = "[INFO]\r\n\"1.11\",0,1250";
  for (int i = 3; i < 24; ++i) info += i == 10 ? ",\"526-025-02-74\"" : ",0";
  std::map<int, std::string> set = {{0, "\"FS\""}, {1, "1"}, {6, "\"FS 1/2024\""}, {21, date}, {29, "123.00"},
                                    {46, rate.empty() ? "\"PLN\"" : "\"EUR\""}, {47, rate}};
  std::string header = "[NAGLOWEK]\r\n";
  for (int i = 0; i < 61; ++i) header += (i ? "," : "") + (set.count(i) ? set[i] : "");
  return Ansi(info + "\r\n" + header + "\r\n[ZAWARTOSC]\r\n\"23\",23.00," + net + ",23.00,123.00\r\n");
}

// KPM: one sale of 699 characters (its columns from 0).
std::string KpmFile(const std::map<std::size_t, std::string>& set) {
  std::map<std::size_t, std::string> fields = {{25, "20240510"}, {33, "FV/1"}, {558, "100.00"}, {570, "23.00"},
                                               {672, "FV"}};
  for (const auto& [column, text] : set) fields[column] = text;
  std::string line(699, ' ');
  for (const auto& [column, text] : fields) {
    const std::string bytes = Ansi(text);
    line.replace(column, bytes.size(), bytes);
  }
  return "\r\n" + line + "\r\n\xFF\r\n";
}

std::string Xml(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body; }

std::vector<Reader> Readers() {
  return {
      {"MKX", "d.mkx",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadMkxFile(folder + "/d.mkx", context, list);
       },
       {{"the amount", [](const std::string& v) { return Ansi(MkxDoc("10", v)); }, "d.mkx, wiersz 1, pole 3",
         kAmounts},
        {"a VAT line's net",
         [](const std::string& v) { return Ansi(MkxDoc("10", "123,00") + "V\t22\t" + v + "\t23,00\t0\r\n"); },
         "d.mkx, wiersz 2, pole 3", kAmounts},
        {"the day", [](const std::string& v) { return MkxDoc(v, "123,00"); }, "d.mkx, wiersz 1, pole 2",
         {"NaN", "-", "32", "1e1", "10.5", "99999999999999999999"}},
        {"the booking date of a lump-sum sale",
         [](const std::string& v) { return Ansi(MkxDoc("10", "123,00", "sprz %3 wpis:" + v)); },
         "d.mkx, wiersz 1, pole 11 (wpis:)", {"2024-02-30", "0000-00-00", "NaN", "2024-5-1"}, nullptr,
         regkind::kLumpSumVat},
        {"a TAB shifting the fields: the last field lands past the line",
         [](const std::string& v) { return MkxDoc("10", v); }, "d.mkx, wiersz 1, pole 12", {"12\t3,00", "1,5\t0"},
         [](const std::string&) { return std::string("zakup"); }},
        {"extra fields", [](const std::string& v) { return MkxDoc("10", "123,00", "zakup", v); },
         "d.mkx, wiersz 1, pole 12", {"\tx", "\tx" + std::string(500, '\t')},
         [](const std::string&) { return std::string("x"); }}}},
      {"AM", "e_dokum.txt",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadAmFolder(folder, context, list);
       },
       {{"the amount", [](const std::string& v) { return AmFile("2024-05-10", v, "100.00"); },
         "e_dokum.txt, wiersz 1, pole 9", kAmounts},
        {"the date", [](const std::string& v) { return AmFile(v, "123.00", "100.00"); },
         "e_dokum.txt, wiersz 1, pole 6", kIsoDates},
        {"a VAT line's net", [](const std::string& v) { return AmFile("2024-05-10", "123.00", v); },
         "e_dokum.txt, wiersz 2, pole 6", kAmounts}}},
      {"AMS", "a.txt",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadAmsFile(folder + "/a.txt", context, list);
       },
       {{"the amount",
         [](const std::string& v) { return Ansi("Dokument{\r\n data = 2024-05-10\r\n kwota = " + v + "\r\n}\r\n"); },
         "a.txt, wiersz 3, klucz kwota", kAmounts},
        {"the date", [](const std::string& v) { return Ansi("Dokument{\r\n data = " + v + "\r\n kwota = 1\r\n}\r\n"); },
         "a.txt, wiersz 2, klucz data", kIsoDates},
        {"a register's net",
         [](const std::string& v) {
           return Ansi("Dokument{\r\n data = 2024-05-10\r\n Rejestr{\r\n  stawka = 23\r\n  netto = " + v +
                       "\r\n  vat = 23\r\n }\r\n}\r\n");
         },
         "a.txt, wiersz 5, klucz netto", kAmounts}}},
      {"EDI++", "a.epp",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         DocImportContext c = context;
         c.firmNip = "5260250274";
         return ReadEppFile(folder + "/a.epp", c, list);
       },
       {{"a content line's net", [](const std::string& v) { return EppFile("20240510", v); }, "a.epp, wiersz 6, pole 3",
         // A comma is the format's field separator.
         {"1e400", "1 000.00", "NaN", "-", "99999999999999999999", "dziesięć zł"}},
        {"the issue date", [](const std::string& v) { return EppFile(v, "100.00"); }, "a.epp, wiersz 4, pole 22",
         kCompactDates},
        {"the exchange rate", [](const std::string& v) { return EppFile("20240510", "100.00", v); },
         "a.epp, wiersz 4, pole 48", {"4.5x", "1e3", "NaN", "-", "4 500", "4.1234567891", "99999999999"}}}},
      {"KPM", "e.kpm",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadKpmFile(folder + "/e.kpm", context, list);
       },
       // The columns are 12 and 8 characters wide, so no value there is past
       // an amount's range.
       {{"the net at 23 %", [](const std::string& v) { return KpmFile({{558, v}}); }, "e.kpm, wiersz 2, kolumna 559",
         {"1e400", "1 000,00", "1 000.00", "dziesięć zł", "NaN", "-", "12,345,67"}},
        {"the issue date", [](const std::string& v) { return KpmFile({{25, v}}); }, "e.kpm, wiersz 2, kolumna 26",
         {"20240230", "00000000", "NaN", "-", "2024-5-1"}}}},
      {"Optima XML", "o.xml",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadOptimaXmlFile(folder + "/o.xml", context, list);
       },
       {{"an item's net",
         [](const std::string& v) {
           return Xml("<ROOT><REJESTRY_SPRZEDAZY_VAT><REJESTR_SPRZEDAZY_VAT><DATA_WYSTAWIENIA>2024-05-10"
                      "</DATA_WYSTAWIENIA><NUMER>FV/1</NUMER><POZYCJE><POZYCJA><STAWKA_VAT>23.00</STAWKA_VAT>"
                      "<NETTO_SYS2>" + v + "</NETTO_SYS2><VAT_SYS2>23.00</VAT_SYS2></POZYCJA></POZYCJE>"
                      "</REJESTR_SPRZEDAZY_VAT></REJESTRY_SPRZEDAZY_VAT></ROOT>");
         },
         "o.xml, element POZYCJA/NETTO_SYS2", kAmounts},
        {"the issue date",
         [](const std::string& v) {
           return Xml("<ROOT><REJESTRY_SPRZEDAZY_VAT><REJESTR_SPRZEDAZY_VAT><DATA_WYSTAWIENIA>" + v +
                      "</DATA_WYSTAWIENIA><NUMER>FV/1</NUMER></REJESTR_SPRZEDAZY_VAT></REJESTRY_SPRZEDAZY_VAT></ROOT>");
         },
         "o.xml, element DATA_WYSTAWIENIA", kIsoDates}}},
      {"the document package", "p.xml",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         return ReadXmlDocumentPackage(folder + "/p.xml", context, list);
       },
       {{"a rate's net",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>2024-05-10</data><rejVAT>"
                      "<suma stawka=\"podst\"><netto>" + v + "</netto><VAT>23.00</VAT></suma></rejVAT></dokument>"
                      "</paczka>");
         },
         "p.xml, element rejVAT/suma/netto", kAmounts},
        {"the book total",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>2024-05-10</data><ksieguj><razem>" +
                      v + "</razem></ksieguj></dokument></paczka>");
         },
         "p.xml, element ksieguj/razem", kAmounts},
        {"the event date",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>" + v +
                      "</data></dokument></paczka>");
         },
         "p.xml, element data", kIsoDates},
        {"the correction month",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>2024-05-10</data><rejVAT><ZD>" + v +
                      "</ZD></rejVAT></dokument></paczka>");
         },
         "p.xml, element rejVAT/ZD", {"2024-13", "2024-5", "0000-00", "NaN", "9999-12"}},
        // The writer writes 75 or 20 and the mark 1; blanks around are the
        // XML's, anything else is no share of the cost and no mark.
        {"the booked share of a vehicle's cost",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument dekret=\"zakup\"><data>2024-05-10"
                      "</data><ksieguj><razem>100.00</razem><procent>" + v + "</procent></ksieguj></dokument>"
                      "</paczka>");
         },
         "p.xml, element ksieguj/procent", {"+75", "075", "75a", "7 5", "75%", "100", "", "\xEF\xBC\x97\xEF\xBC\x95"}},
        {"the mark of no health contribution",
         [](const std::string& v) {
           return Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>2024-05-10</data><ksieguj>"
                      "<razem>100.00</razem><np_zdrow>" + v + "</np_zdrow></ksieguj></dokument></paczka>");
         },
         "p.xml, element ksieguj/np_zdrow", {"0", "2", "+1", "01", "1a", "tak", ""}}}},
      {"Marlo-XML", "m.xml",
       [](const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list) {
         std::vector<std::string> toDelete;
         return ReadMarloFiles(folder, {{"1", "m", ""}}, MarloOptions(), context, list, toDelete);
       },
       {{"an amount",
         [](const std::string& v) {
           return Xml("<dokumenty><dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>2024-05-10"
                      "</data-wystawienia></naglowek><podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-23</symbol>"
                      "<wartosc>" + v + "</wartosc></kwota></kwoty></podsumowanie-fk></dokument></dokumenty>");
         },
         "m.xml, element kwota/wartosc", kAmounts},
        {"the issue date",
         [](const std::string& v) {
           return Xml("<dokumenty><dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>" + v +
                      "</data-wystawienia></naglowek><podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-23</symbol>"
                      "<wartosc>1</wartosc></kwota></kwoty></podsumowanie-fk></dokument></dokumenty>");
         },
         "m.xml, element naglowek/data-wystawienia", kIsoDates},
        {"a contractor of no card",
         [](const std::string& v) {
           return Xml("<dokumenty><kartoteki><kartoteka><lp>1</lp><nazwa1>A</nazwa1></kartoteka></kartoteki>"
                      "<dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>2024-05-10"
                      "</data-wystawienia><kontrahent>" + v + "</kontrahent></naglowek><podsumowanie-fk><kwoty>"
                      "<kwota><symbol>kwd-netto-23</symbol><wartosc>1</wartosc></kwota></kwoty></podsumowanie-fk>"
                      "</dokument></dokumenty>");
         },
         "m.xml, element naglowek/kontrahent", {"2", "01", "1a", "l"}}}},
  };
}

// Every reader of document files: a value that is not what its field holds
// is told in the document's result with the file, the line or element, the
// field and the value, and the document is kept out of the books; no
// message box, no other document lost.
TEST(ImportedValues, AValueNotReadIsToldWithItsPlaceAndNotBooked) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    kalder::testing::TempDir dir;
    for (const Slot& slot : r.slots) {
      SCOPED_TRACE(slot.what);
      for (const std::string& value : slot.values) {
        SCOPED_TRACE(value);
        WriteBytes(dir.file(r.file), slot.file(value));
        ScopedMsgBoxAnswers boxes;
        std::vector<ImportedDocument> list;
        EXPECT_TRUE(r.read(dir.path(), TestContext(slot.registerKind), list));
        EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
        ASSERT_EQ(list.size(), 1u);
        const ImportResult& result = list[0].result;
        EXPECT_TRUE(result.Blocked());
        const std::string shown = QuoteOutsideValue(slot.quoted ? slot.quoted(value) : value);
        EXPECT_EQ(result.Describe().rfind(slot.place + ": „" + shown + "” – ", 0), 0u) << result.Describe();
      }
    }
  }
}

// Amounts each within range whose sum is not: the document is told, never
// booked with the null amount.
TEST(ImportedValues, ASumPastAnAmountsRangeIsTold) {
  kalder::testing::TempDir dir;
  const std::string huge = "900000000000000.00";
  WriteBytes(dir.file("p.xml"),
             Xml("<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>2024-05-10</data><numer>FV/1</numer>"
                 "<rejVAT><suma stawka=\"podst\"><netto>" + huge + "</netto></suma><suma stawka=\"podst\"><netto>" +
                 huge + "</netto></suma></rejVAT></dokument></paczka>"));
  WriteBytes(dir.file("d.mkx"), MkxDoc("10", "1,00") + "V\t22\t" + huge + "\t0\t0\r\nV\t22\t" + huge + "\t0\t0\r\n");
  for (const auto& [file, read] :
       std::vector<std::pair<std::string, std::function<bool(std::vector<ImportedDocument>&)>>>{
           {"p.xml", [&](auto& list) { return ReadXmlDocumentPackage(dir.file("p.xml"), TestContext(), list); }},
           {"d.mkx", [&](auto& list) { return ReadMkxFile(dir.file("d.mkx"), TestContext(), list); }}}) {
    SCOPED_TRACE(file);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    ASSERT_TRUE(read(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].result.Blocked());
    EXPECT_EQ(list[0].result.Describe(), file + ", dokument FV/1: suma kwot poza zakresem kwoty");
  }
}

}  // namespace hostilevalues_test
