#include <gtest/gtest.h>

#include <functional>

#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "docformats/package/packageforms.h"
#include "docformats/package/packagereader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace packagereader_test {

std::string Package(const std::string& rootAttrs, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><paczka " + rootAttrs + ">" + body +
         "</paczka>";
}
const std::string kMay = "wersja=\"18\" miesiac=\"2024-05\"";
const std::string kSale =
    "<dokument dekret=\"sprz\"><data>2024-05-10</data><numer>FV/1</numer><ksieguj><razem>100.00</razem>"
    "</ksieguj><rejVAT><suma stawka=\"podst\"><netto>100.00</netto><VAT>23.00</VAT></suma></rejVAT>"
    "</dokument>";

struct Case {
  const char* what;
  std::string file;
  int registerKind = regkind::kBookVat;
  bool moveDates = false;
  std::deque<int> answers = {};
  bool ok = true;
  std::size_t count = 1;
  std::string asked = "";  // the first question, empty for none
  std::function<void(const ImportedDocument&)> check = nullptr;
};

TEST(PackageReader, Cases) {
  const std::string month = CMonth(2024, 4).Format();
  const Case cases[] = {
      {"version 17 asks nothing", Package("wersja=\"17\" miesiac=\"2024-05\"", kSale)},
      {"version 11 asks about a much older version", Package("wersja=\"11\" miesiac=\"2024-05\"", kSale),
       regkind::kBookVat, false, {IDOK}, true, 1,
       "Importowany plik XML został wygenerowany znacznie starszą wersją programu.\nZ definicji nie "
       "zawiera pewnych danych lub dekretacji, które można wprowadzić bieżącą wersją programu."},
      {"version x is no number and older", Package("wersja=\"x\" miesiac=\"2024-05\"", kSale),
       regkind::kBookVat, false, {IDCANCEL}, false, 0,
       "Importowany plik XML został wygenerowany znacznie starszą wersją programu.\nZ definicji nie "
       "zawiera pewnych danych lub dekretacji, które można wprowadzić bieżącą wersją programu."},
      {"a lump-sum package for a book firm, answered No", Package(kMay + " ksiega=\"nie\"", kSale),
       regkind::kBook, false, {IDNO}, false, 0,
       "Dokumenty są przeznaczone dla firmy ryczałtowej - tj. innej niż bieżąca.\nCzy kontynuować?"},
      {"a month without its leading zero asks", Package("wersja=\"18\" miesiac=\"2024-5\"", kSale),
       regkind::kBookVat, false, {IDYES}, true, 1,
       "Plik zawiera dokumenty z 2024-5\na bieżący miesiąc to " + CMonth(2024, 5).Format() +
           ".\nCzy kontynuować?"},
      {"a test-environment package skips its KSeF numbers",
       Package(kMay + " KSeF=\"demo\"",
               "<dokument><data>2024-05-10</data><KSeF>5260250274-20240510-0123456789AB-CD</KSeF>"
               "</dokument>"),
       regkind::kBookVat, false, {IDOK}, true, 1,
       "Jeśli importowany plik zawiera numery KSeF, to będą pominięte, bo pochodzą ze środowiska demo "
       "KSeF - innego niż ustawiono w danych firmy",
       [](const ImportedDocument& d) { EXPECT_EQ(d.document.ref, ""); }},
      {"lump-sum rates 17% and 2 and N",
       Package(kMay, "<dokument><data>2024-05-10</data><numer>4</numer><ksieguj ryczalt=\"17%\"/></dokument>"
                     "<dokument><data>2024-05-10</data><numer>4</numer><ksieguj ryczalt=\"2\"/></dokument>"
                     "<dokument><data>2024-05-10</data><numer>131</numer><ksieguj ryczalt=\"N\"/></dokument>"
                     "<dokument dekret=\"zakup\"><data>2024-05-10</data></dokument>"),
       regkind::kLumpSum, false, {}, true, 3, "",
       [](const ImportedDocument& d) {
         EXPECT_EQ(std::to_string(d.document.lumpSumRate), d.document.GetNumber());
       }},
      {"the book's free column when the package has it",
       Package(kMay, "<dokument dekret=\"zakup\"><data>2024-05-10</data><ksieguj><razem>100.00</razem>"
                     "<kolumna_wolna>-12.34</kolumna_wolna></ksieguj></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) { EXPECT_EQ(d.document.freeColumnAmount, A("-12.34")); }},
      {"no free column in an older package", Package(kMay, kSale), regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) { EXPECT_EQ(d.document.freeColumnAmount, A("0")); }},
      {"takings with a VAT entry",
       Package(kMay, "<dokument dekret=\"utarg\"><data>2024-05-10</data><ksieguj><razem>5.00</razem>"
                     "</ksieguj><rejVAT/></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) {
         EXPECT_EQ(d.result.code, 9);
         EXPECT_TRUE(d.document.inBook);
         EXPECT_FALSE(d.document.inVat);
         EXPECT_EQ(d.document.specialForm, 1);
       }},
      {"old rate names, podst adds up, obniz keeps the second",
       Package(kMay, "<dokument><data>2024-05-10</data><rejVAT>"
                     "<suma stawka=\"7%\"><netto>1.00</netto></suma>"
                     "<suma stawka=\"obniz\"><netto>100.00</netto><VAT>8.00</VAT></suma>"
                     "<suma stawka=\"podst\"><netto>100.00</netto><VAT>23.00</VAT></suma>"
                     "<suma><netto>100.00</netto><VAT>23.00</VAT></suma>"
                     "<suma stawka=\"3%\"><netto>20.00</netto><VAT>1.00</VAT></suma>"
                     "</rejVAT></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) {
         EXPECT_EQ(d.document.netReduced, A("100"));
         EXPECT_EQ(d.document.netBasic, A("200"));
         EXPECT_EQ(d.document.vatBasic, A("46"));
         EXPECT_EQ(d.document.netSuperReduced, A("20"));
         EXPECT_EQ(d.result.code, 0);
       }},
      {"April into May, not moved",
       Package(kMay, "<dokument><data>2024-04-30</data></dokument>"), regkind::kBookVat, false, {}, true, 1,
       "",
       [month](const ImportedDocument& d) {
         EXPECT_EQ(d.result.code, 6);
         EXPECT_EQ(d.result.text, month);
       }},
      {"April into May, moved",
       Package(kMay, "<dokument><data>2024-04-30</data><data_wystawienia>2024-04-29</data_wystawienia>"
                     "</dokument>"),
       regkind::kBookVat, true, {}, true, 1, "",
       [](const ImportedDocument& d) {
         EXPECT_EQ(d.result.code, 0);
         EXPECT_EQ(d.document.DocDate, MakePackedDate(2024, 5, 1));
         EXPECT_EQ(d.document.InvDate, MakePackedDate(2024, 5, 1));
       }},
      {"a EUR payment takes the document's rate",
       Package(kMay, "<dokument><data>2024-05-10</data><waluta>EUR</waluta><kurs>4.5</kurs>"
                     "<zaplata><data>2024-05-11</data><kwota>10.00</kwota><waluta>EUR</waluta>"
                     "<kurs1>4.0</kurs1><kurs2>4.2</kurs2><forma>kompensata</forma></zaplata>"
                     "<zaplata><data>2024-05-12</data><kwota>0</kwota></zaplata></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) {
         ASSERT_EQ(d.payments.size(), 1u);
         EXPECT_EQ(d.payments[0].rate1, d.document.xrate);
         EXPECT_EQ(d.payments[0].rate2, 421);
         EXPECT_EQ(d.payments[0].method, 3);
         EXPECT_TRUE(d.document.hasPayments);
       }},
      {"a margin sale keeps MR_T and gains MR_UZ",
       Package(kMay, "<dokument><data>2024-05-10</data><rejVAT marza=\"marża\"><ProcSprz>MR_T</ProcSprz>"
                     "</rejVAT></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) {
         EXPECT_EQ(d.document.proc, procmark::kMR_T | procmark::kMR_UZ);
         EXPECT_EQ(d.document.remarks, "marża");
       }},
      {"the share of a vehicle's cost and the health mark with the XML's blanks around",
       Package(kMay, "<dokument dekret=\"zakup\"><data>2024-05-10</data><ksieguj><razem>100.00</razem>"
                     "<procent> 75\n</procent><np_zdrow>\t1 </np_zdrow></ksieguj></dokument>"
                     "<dokument dekret=\"zakup\"><data>2024-05-10</data><ksieguj><razem>100.00</razem>"
                     "<procent>20</procent></ksieguj></dokument>"),
       regkind::kBookVat, false, {}, true, 2, "",
       [](const ImportedDocument& d) {
         EXPECT_FALSE(d.result.unread) << d.result.Describe();
         const bool first = d.document.np_zdrow;
         EXPECT_EQ(d.document.vehicleMode, first ? 3 : 4);
         EXPECT_EQ(d.document.bookAmount, first ? A("75") : A("20"));
       }},
      {"an invalid NIP", Package(kMay, "<dokument><data>2024-05-10</data><kontrahent><NIP>123</NIP>"
                                       "</kontrahent></dokument>"),
       regkind::kBookVat, false, {}, true, 1, "",
       [](const ImportedDocument& d) { EXPECT_EQ(d.result.code, 8); }},
      {"a lump-sum firm's purchases only", Package(kMay, "<dokument dekret=\"zakup\"/>"), regkind::kLumpSum,
       false, {}, false, 0, "W pliku nie jest zapisany żaden dokument"},
      // The record of a lump-sum firm holds its revenue alone: a purchase
      // posted to the book goes to the VAT register only, as the entry posts
      // it, marked; one of the VAT register only is taken as it is.
      {"a lump-sum firm with VAT takes its purchases to the VAT register",
       Package(kMay, "<dokument dekret=\"zakup\"><data>2024-05-10</data><numer>9</numer><ksieguj>"
                     "<razem>100.00</razem></ksieguj><rejVAT><suma stawka=\"podst\"><netto>100.00"
                     "</netto><VAT>23.00</VAT></suma></rejVAT></dokument>"
                     "<dokument dekret=\"koszt\"><data>2024-05-10</data><numer>9</numer><ksieguj>"
                     "<razem>10.00</razem></ksieguj></dokument>"
                     "<dokument dekret=\"zakup\"><data>2024-05-10</data><numer>0</numer><rejVAT>"
                     "<suma stawka=\"podst\"><netto>100.00</netto><VAT>23.00</VAT></suma></rejVAT>"
                     "</dokument>"),
       regkind::kLumpSumVat, false, {}, true, 3, "",
       [](const ImportedDocument& d) {
         EXPECT_FALSE(d.document.inBook);
         EXPECT_TRUE(d.document.inVat);
         EXPECT_EQ(d.result.code, d.document.GetNumber() == "9" ? 9 : 0);
       }},
  };
  kalder::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("p.xml"), c.file);
    DocImportContext context = TestContext(c.registerKind);
    context.moveDates = c.moveDates;
    ScopedMsgBoxAnswers boxes(c.answers);
    std::vector<ImportedDocument> list;
    EXPECT_EQ(ReadXmlDocumentPackage(dir.file("p.xml"), context, list), c.ok);
    EXPECT_EQ(list.size(), c.count);
    if (list.size() != c.count) continue;
    EXPECT_EQ(boxes.asked().empty() ? "" : boxes.asked().front().text, c.asked);
    if (c.check)
      for (const ImportedDocument& d : list) c.check(d);
  }
}

// Every lump-sum rate code the writer writes reads back as itself, the 2 %
// (code 9, from 2016) too: its word is "2.0%".
TEST(PackageReader, TheWritersLumpSumRateWordsReadBackAsTheirCodes) {
  std::string body;
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 131};
  for (int code : codes)
    body += "<dokument><data>2024-05-10</data><numer>" + std::to_string(code) + "</numer><ksieguj ryczalt=\"" +
            LumpSumRateText(static_cast<std::uint8_t>(code)) + "\"/></dokument>";
  EXPECT_EQ(LumpSumRateText(9), "2.0%");
  kalder::testing::TempDir dir;
  WriteBytes(dir.file("p.xml"), Package(kMay, body));
  ScopedMsgBoxAnswers boxes;
  std::vector<ImportedDocument> list;
  ASSERT_TRUE(ReadXmlDocumentPackage(dir.file("p.xml"), TestContext(regkind::kLumpSum), list));
  ASSERT_EQ(list.size(), std::size(codes));
  for (const ImportedDocument& d : list) EXPECT_EQ(std::to_string(d.document.lumpSumRate), d.document.GetNumber());
}

// Words and flags of a document as its writer meant them: blanks around and
// letter case are the writer's, any other text is refused naming its element
// or attribute and the text (the document is kept out of the books), and a
// default holds only where the word is absent. The first case of each group
// is the writer's own word.
TEST(PackageReader, WordsAndFlagsAreTheWritersOrRefused) {
  using Check = std::function<bool(const DocRecord&)>;
  const auto doc = [](const std::string& attrs, const std::string& body) {
    return Package(kMay, "<dokument" + attrs + "><data>2024-05-10</data><numer>F/1</numer>" + body + "</dokument>");
  };
  const auto vehicle = [&](const std::string& share) {
    return doc(" dekret=\"zakup\"", "<rejVAT><pojazd><odlicz>" + share + "</odlicz></pojazd></rejVAT>");
  };
  const auto vat = [&](const std::string& attrs, const std::string& dekret = "zakup") {
    return doc(" dekret=\"" + dekret + "\"", "<rejVAT" + attrs + "><suma stawka=\"podst\"><netto>100.00</netto>"
                                              "<VAT>23.00</VAT></suma></rejVAT>");
  };
  const auto marks = [&](const std::string& text) { return doc("", "<rejVAT><ProcSprz>" + text + "</ProcSprz></rejVAT>"); };
  const Check half = [](const DocRecord& d) { return d.vehicleMode == 2; };
  const Check notDeducted = [](const DocRecord& d) { return d.deductVat == 0 && d.vatFlags == 0; };
  const Check wn = [](const DocRecord& d) { return d.vatDueKind == 1; };
  const Check mppTp = [](const DocRecord& d) { return d.proc == (procmark::kMPP | procmark::kTP); };
  const std::string odliczRefused = "p.xml, element rejVAT/pojazd/odlicz: „%s” – dozwolone: 50";
  const struct {
    std::string file;
    Check read;           // the word read: what the document holds
    std::string refused;  // else the refusal's line ("%s": the text)
    std::string text = "";
  } cases[] = {
      // The vehicle's half of the VAT: the word "50" (a text of the writer, so
      // "050" and "+50" are not it, as procent's "075" is not "75").
      {vehicle("50"), half, ""},
      {vehicle(" 50"), half, ""},
      {vehicle("50 "), half, ""},
      {vehicle("050"), nullptr, odliczRefused, "050"},
      {vehicle("+50"), nullptr, odliczRefused, "+50"},
      {vehicle("5O"), nullptr, odliczRefused, "5O"},
      {vehicle("100"), nullptr, odliczRefused, "100"},
      {vehicle("0"), nullptr, odliczRefused, "0"},
      {vehicle(""), nullptr, odliczRefused, ""},
      {vehicle("50%"), nullptr, odliczRefused, "50%"},
      {doc(" dekret=\"zakup\"", "<rejVAT><pojazd/></rejVAT>"), [](const DocRecord& d) { return d.vehicleMode == 1; },
       ""},
      // The share of the cost booked, inside rejVAT.
      {doc(" dekret=\"zakup\"", "<rejVAT><ksieguj>75</ksieguj></rejVAT>"),
       [](const DocRecord& d) { return d.vehicleMode == 3; }, ""},
      {doc(" dekret=\"zakup\"", "<rejVAT><ksieguj> 75</ksieguj></rejVAT>"),
       [](const DocRecord& d) { return d.vehicleMode == 3; }, ""},
      {doc(" dekret=\"zakup\"", "<rejVAT><ksieguj>75%</ksieguj></rejVAT>"), nullptr,
       "p.xml, element rejVAT/ksieguj: „%s” – dozwolone: 75, 20", "75%"},
      // VAT not deducted.
      {vat(" odlicz=\"nie\""), notDeducted, ""},
      {vat(" odlicz=\"NIE\""), notDeducted, ""},
      {vat(" odlicz=\" nie\""), notDeducted, ""},
      {vat(" odlicz=\"Paliwa\""), [](const DocRecord& d) { return d.deductVat == 0 && d.vatFlags == vatflag::kFuel; },
       ""},
      {vat(""), [](const DocRecord& d) { return d.deductVat == 1; }, ""},
      {vat(" odlicz=\"no\""), nullptr, "p.xml, element rejVAT, atrybut odlicz: „%s” – dozwolone: nie, paliwa, pojazdy",
       "no"},
      {vat(" odlicz=\"paliwo\""), nullptr,
       "p.xml, element rejVAT, atrybut odlicz: „%s” – dozwolone: nie, paliwa, pojazdy", "paliwo"},
      // The gross amount to the book.
      {vat(" do_ksiegi=\"brutto\""), [](const DocRecord& d) { return d.netToBook == 0; }, ""},
      {vat(" do_ksiegi=\"Brutto\""), [](const DocRecord& d) { return d.netToBook == 0; }, ""},
      {vat(" do_ksiegi=\"netto\""), nullptr, "p.xml, element rejVAT, atrybut do_ksiegi: „%s” – dozwolone: brutto",
       "netto"},
      // The output VAT of a purchase.
      {vat(" nalezny=\"WN\""), wn, ""},
      {vat(" nalezny=\"wn\""), wn, ""},
      {vat(" nalezny=\"WN \""), wn, ""},
      {vat(" nalezny=\"W N\""), nullptr, "p.xml, element rejVAT, atrybut nalezny: „%s” – dozwolone: WN, IU, DPN, IT",
       "W N"},
      {vat(" nalezny=\"WN\" trojkat=\"TAK\""),
       [](const DocRecord& d) { return d.vatDueKind == 1 && (d.vatFlags & vatflag::kTriangular); }, ""},
      {vat(" nalezny=\"WN\" trojkat=\"1\""), nullptr, "p.xml, element rejVAT, atrybut trojkat: „%s” – dozwolone: tak, nie",
       "1"},
      // Procedure marks of a sale, one word each.
      {marks("MPP TP"), mppTp, ""},
      {marks("mpp TP"), mppTp, ""},
      {marks(" MPP\tTP "), mppTp, ""},
      {marks("?"), [](const DocRecord& d) { return d.proc == 0; }, ""},
      {marks("MPP,TP"), nullptr, "p.xml, element rejVAT/ProcSprz: „%s” – nieznane oznaczenie „MPP,TP”", "MPP,TP"},
      {marks("MPP XX"), nullptr, "p.xml, element rejVAT/ProcSprz: „%s” – nieznane oznaczenie „XX”", "MPP XX"},
      // The JPK kind of a sale.
      {doc("", "<rejVAT><TypSprz>RO</TypSprz></rejVAT>"), [](const DocRecord& d) { return d.jpkDocType == 3; }, ""},
      {doc("", "<rejVAT><TypSprz>ro </TypSprz></rejVAT>"), [](const DocRecord& d) { return d.jpkDocType == 3; }, ""},
      {doc("", "<rejVAT><TypSprz>R0</TypSprz></rejVAT>"), nullptr,
       "p.xml, element rejVAT/TypSprz: „%s” – dozwolone: FP, WEW, RO", "R0"},
      // The document's place in the book.
      {doc(" dekret=\"Zakup\"", ""), [](const DocRecord& d) { return d.group == 2; }, ""},
      {doc(" dekret=\"purchase\"", ""), nullptr,
       "p.xml, element dokument, atrybut dekret: „%s” – dozwolone: sprz, utarg, przych, zakup, koszt, reklama, wynagr, "
       "wydatek, st, BR",
       "purchase"},
      // Payments: the method and the currency.
      {doc("", "<zaplata><data>2024-05-11</data><kwota>1.00</kwota><forma>GOTÓWKA</forma></zaplata>"), nullptr, "", ""},
      {doc("", "<zaplata><data>2024-05-11</data><kwota>1.00</kwota><forma>cash</forma></zaplata>"), nullptr,
       "p.xml, element zaplata/forma: „%s” – dozwolone: kompensata, gotówka, przelew", "cash"},
      {doc("", "<waluta>eur</waluta><kurs>4.30</kurs>"), [](const DocRecord& d) { return d.cy_code == "EUR"; }, ""},
      {doc("", "<waluta>EURO</waluta><kurs>4.30</kurs>"), nullptr,
       "p.xml, element waluta: „%s” – to nie jest kod waluty (trzy litery)", "EURO"},
      // The cash method: the writer's mark "1".
      {doc("", "<ksieguj><razem>1.00</razem><kasowo>1</kasowo></ksieguj>"), [](const DocRecord& d) { return d.kaso_pit; },
       ""},
      {doc("", "<ksieguj><razem>1.00</razem><kasowo>0</kasowo></ksieguj>"), nullptr,
       "p.xml, element ksieguj/kasowo: „%s” – dozwolone: 1", "0"},
      // Rate names after blanks and case; any other name is the basic rate.
      {doc("", "<rejVAT><suma stawka=\" ZW\"><netto>5.00</netto></suma></rejVAT>"),
       [](const DocRecord& d) { return d.netExempt == A("5") && d.netBasic.IsZero(); }, ""},
      {doc("", "<rejVAT><suma stawka=\"22%\"><netto>5.00</netto></suma></rejVAT>"),
       [](const DocRecord& d) { return d.netBasic == A("5"); }, ""},
      // Elements of another namespace and values holding elements.
      {doc("", "<rejVAT><suma stawka=\"podst\"><netto xmlns=\"urn:x-other\">77.00</netto></suma></rejVAT>"), nullptr,
       "p.xml, element rejVAT/suma/netto: „%s” – element z obcej przestrzeni nazw", "urn:x-other"},
      {doc("", "<rejVAT xmlns:o=\"urn:x-other\" o:odlicz=\"nie\"/>"), nullptr,
       "p.xml, element rejVAT, atrybut odlicz: „%s” – atrybut z obcej przestrzeni nazw", "urn:x-other"},
      {doc("", "<rejVAT><suma stawka=\"podst\"><netto>100.00<x/></netto></suma></rejVAT>"), nullptr,
       "p.xml, element rejVAT/suma/netto: „%s” – wartość zawiera element x", "100.00"},
  };
  kalder::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir.file("p.xml"), c.file);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    ASSERT_TRUE(ReadXmlDocumentPackage(dir.file("p.xml"), TestContext(), list));
    ASSERT_EQ(list.size(), 1u);
    const ImportedDocument& d = list[0];
    if (!c.refused.empty()) {
      std::string line = c.refused;
      line.replace(line.find("%s"), 2, c.text);
      EXPECT_TRUE(d.result.unread);
      EXPECT_EQ(d.result.text, line);
      continue;
    }
    EXPECT_FALSE(d.result.unread) << d.result.text;
    if (c.read) {
      EXPECT_TRUE(c.read(d.document));
    }
  }
}

// The root's words: read after blanks and case; an unknown one refuses the
// file naming it.
TEST(PackageReader, TheRootsWordsAreTheWritersOrTheFileIsRefused) {
  const struct {
    std::string attrs;
    int registerKind;
    bool ok;
    std::string message;  // the first message
  } cases[] = {
      {kMay + " ksiega=\"tak\" VAT=\"tak\"", regkind::kBookVat, true, ""},
      {kMay + " ksiega=\"TAK\" VAT=\" tak\"", regkind::kBookVat, true, ""},
      {kMay + " ksiega=\"TAK\"", regkind::kLumpSum, false,
       "Dokumenty są przeznaczone dla firmy na księdze - tj. innej niż bieżąca.\nCzy kontynuować?"},
      {kMay + " ksiega=\"yes\"", regkind::kBookVat, false,
       "p.xml, element paczka, atrybut ksiega: „yes” – dozwolone: tak, nie"},
      {kMay + " VAT=\"1\"", regkind::kBookVat, false, "p.xml, element paczka, atrybut VAT: „1” – dozwolone: tak, nie"},
      {kMay + " KSeF=\"test\"", regkind::kBookVat, false, "p.xml, element paczka, atrybut KSeF: „test” – dozwolone: demo"},
  };
  kalder::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attrs);
    WriteBytes(dir.file("p.xml"), Package(c.attrs, kSale));
    ScopedMsgBoxAnswers boxes({IDNO});
    std::vector<ImportedDocument> list;
    EXPECT_EQ(ReadXmlDocumentPackage(dir.file("p.xml"), TestContext(c.registerKind), list), c.ok);
    EXPECT_EQ(list.size(), c.ok ? 1u : 0u);
    EXPECT_EQ(boxes.asked().empty() ? "" : boxes.asked().front().text, c.message);
  }
}

// Hostile files: each refused with its message and no document.
TEST(PackageReader, HostileFiles) {
  kalder::testing::ScopedSandbox sandbox;
  std::string tenGood;
  for (int i = 0; i < 10; ++i) tenGood += kSale;
  std::string payments;
  for (int i = 0; i < 300; ++i) payments += "<zaplata><data>2024-05-11</data><kwota>1.00</kwota></zaplata>";
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
    std::size_t count = 0;
  } cases[] = {
      {"over the size limit", Package(kMay, kSale + std::string(3100 * 1024, ' ')),
       "Plik jest za duży, by go zaimportować (ponad 3 MB)"},
      {"UTF-16", std::string("\xFF\xFE<\0?\0", 6), "Plik p.xml ma nieobsługiwane kodowanie znaków (UTF-16)."},
      {"NUL bytes", Package(kMay, std::string("<dokument>\0</dokument>", 22)),
       "Plik p.xml ma nieobsługiwane kodowanie znaków (NUL)."},
      {"cut off after ten documents", Package(kMay, tenGood + kSale).substr(0, 2000),
       "Nie udało się odczytać pliku z dokumentami"},
      {"a text of 2 MB", Package(kMay, "<dokument><opis>" + std::string(2048 * 1024, 'a') + "</opis></dokument>"),
       "Nie udało się odczytać pliku z dokumentami"},
      {"entity expansion",
       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><paczka>&b;</paczka>",
       "Nie udało się odczytać pliku z dokumentami"},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><paczka>&x;</paczka>",
       "Nie udało się odczytać pliku z dokumentami"},
      {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE paczka SYSTEM \"http://example.invalid/p.dtd\"><paczka/>",
       "Nie udało się odczytać pliku z dokumentami"},
      {"an unknown declared encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><paczka/>",
       "Plik p.xml ma nieobsługiwane kodowanie znaków (KOI8-R)."},
      {"bytes invalid in UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><paczka " + kMay + "><dokument>"
       "<opis>\xC3\x28</opis></dokument></paczka>",
       "Plik p.xml ma nieobsługiwane kodowanie znaków (UTF-8)."},
      {"300 payments: the first 256 kept and told",
       Package(kMay, "<dokument><data>2024-05-10</data>" + payments + "</dokument>"), "", 1},
  };
  ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", "3"));
  kalder::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("p.xml"), c.bytes);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    EXPECT_EQ(ReadXmlDocumentPackage(dir.file("p.xml"), TestContext(), list), c.count > 0);
    EXPECT_EQ(list.size(), c.count);
    if (list.size() != c.count) continue;
    EXPECT_EQ(boxes.lastText(), c.message);
    if (c.count) {
      EXPECT_EQ(list[0].payments.size(), 256u);
      EXPECT_EQ(list[0].result.Describe(), "więcej niż 256 płatności");
    }
  }
}

}  // namespace packagereader_test
