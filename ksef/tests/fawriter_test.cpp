/*
 * Builds small invoices in memory, has the writer turn them into KSeF XML, and checks the result
 * by schema, golden file or single fields. Tests go through the fixture's Write, which hands over
 * the document, the fixture's firm and a schema index; an empty string back means refusal, and
 * LastMessage then gives the reason. The fixture's firm and clock are shared state that a test
 * sets before it writes. Amounts are read back through AmountFields and added up against P_15. One
 * test stores an order and its invoices in the firm's database first and writes from the loaded
 * row.
 */
#include <ctime>
#include <map>

#include "ksef/fa/fawriter.h"
#include "database/pool/dbpool.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/testing/invoicerows.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"

namespace {

using namespace fa_test;
using kalder::testing::ValidateFaDocument;

class FaWriter : public KsefTest {
 protected:
  std::string Write(const ClipInvoice& doc, std::uint8_t index = 255) {
    // Cleared on each call so that LastMessage, after an empty result, tells why this document was
    // refused and not an earlier one.
    messages.clear();
    return WriteKsefInvoiceXml(doc, 7, firm, index);
  }
  // Writes, checks against FA (2) and compares with the golden file (made
  // anew when KALDER_REGOLDEN is set).
  void Golden(const ClipInvoice& doc, const std::string& name) {
    const std::string xml = Write(doc);
    // A fatal assertion in a void helper leaves only the helper, so when one kind is refused the
    // caller still goes on to the next golden document.
    ASSERT_FALSE(xml.empty()) << name << ": " << LastMessage();
    EXPECT_TRUE(ValidateFaDocument(xml)) << name << "\n" << xml;
    const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/golden/" + name + ".xml";
    // Written before the comparison below, which therefore holds by itself during a regold run;
    // the schema check above is then the only real test of the output. The variable only has to
    // exist, its value is not looked at.
    if (std::getenv("KALDER_REGOLDEN")) kalder::testing::WriteFile(path, xml);
    EXPECT_EQ(xml, kalder::testing::ReadFile(path)) << name;
  }

  // GoogleTest builds a fresh fixture for each test, so a test may change this seller without
  // affecting the others. Within one test the change stays until it is set back.
  FirmRecord firm = Seller();
};

// One document per kind of invoice, each with its own golden file. A change in the writer's output
// shows up here as a text difference, even where the new XML is still valid.
TEST_F(FaWriter, GoldenInvoicesOfEachKindValidate) {
  ClipInvoice vat = Invoice({Line("Usługa księgowa\nza marzec", 1, 1000, 0, 0, "usł.", "69.20.21.0"),
                             Line("Segregator", 10, 12, 5000, 1, "szt.", "4820 00 00"),
                             Line("Szkolenie", 2, 300, 0, 3)});
  vat.lines[2].exemptKind = 0;
  // The doubled space is deliberate input: the writer collapses runs of spaces in an exemption
  // basis, as the test of exemption bases below checks field by field.
  vat.lines[2].SetExemptText("art. 43 ust. 1 pkt 29  lit. c");
  vat.lines[1].gtu = 6;
  vat.bankAccount = "PL61109010140000071219812874";
  vat.notes = "Dziękujemy za terminową zapłatę";
  vat.recipientName = "Oddział w Płocku";
  vat.recipientAddress = "ul. Krótka 1, 09-400 Płock";
  vat.proc = 1;
  Golden(vat, "vat");

  ClipInvoice advance = Invoice({Line("Dom drewniany", 1, 100000, 0, 1, "szt.", "41.00.30.0")});
  advance.typex = 1;
  // The rate is packed into one integer whose last digit is the number of decimals: 43210 * 10 + 4
  // = 432104 means 43210 with four decimals, 4.3210.
  advance.currency.Set("EUR", 43210 * 10 + 4);
  advance.advanceAmount = CAmount::FromParts(27000, 0);
  advance.applyNumber = 7;
  advance.applySuffix = "/Z";
  advance.series = "ZAM";
  advance.applyDate = CDate(2024, 2, 1);
  Golden(advance, "zal");

  ClipInvoice settlement = Invoice({Line("Dom drewniany", 1, 100000, 0, 1)});
  settlement.typex = 2;
  // The order is 100 000.00 net at 8 %, so 108 000.00 gross. The advance invoice above took 27
  // 000.00 of such an order, which leaves 81 000.00 for the settlement.
  settlement.advanceAmount = CAmount::FromParts(81000, 0);
  settlement.applyNumber = 7;
  settlement.applyDate = CDate(2024, 2, 1);
  // The two earlier advance invoices differ in their last field: one has a KSeF number, the other
  // has none, so both ways of referring to an advance are in the golden file.
  settlement.advances = {{MakePackedDate(2024, 2, 10), "3/2024", "5260250274-20240210-00009E3779B1-28"},
                         {MakePackedDate(2024, 2, 20), "5/2024", ""}};
  settlement.paid = 1;
  settlement.payment = 0;
  Golden(settlement, "roz");

  ClipInvoice bill = Invoice({Line("Korepetycje", 4, 80, 0, 3, "godz.")});
  bill.type = 1;
  bill.lines[0].SetExemptText("");
  Golden(bill, "rachunek");

  ClipInvoice margin = Invoice({Line("Rower używany", 1, 1230, 0, 0, "szt.")});
  margin.lines[0].SetPurchasePrice(CAmount::FromParts(800, 0));
  margin.marginKind = 2;
  margin.grossPricing = 1;
  // Invoice had already totalled the line with 1230 as a net price, 1512.90 with 23 % VAT. With
  // gross pricing the total is 1230.00, so it has to be worked out again after the flags are set.
  Retotal(margin);
  Golden(margin, "marza");

  ClipInvoice reverse = Invoice({Line("Montaż", 1, 5000, 0, 0, "usł.")});
  reverse.nip = "DE129273398";
  reverse.country = "DE";
  reverse.name = "Kunde GmbH";
  reverse.address = "Hauptstraße 1, 10115 Berlin";
  reverse.reverseCharge = 1;
  reverse.currency.Set("EUR", 43210 * 10 + 4);
  // Needed because reverse charge takes the VAT away: the total set by Invoice was 6150.00, and
  // the amount due is now 5000.00.
  Retotal(reverse);
  Golden(reverse, "oo");

  ClipInvoice simple = Invoice({Line("Kawa", 2, 15, 0, 1, "szt.")});
  simple.nip = "";
  simple.country = "PL";
  simple.name = "";
  simple.address = "";
  simple.docType = 1;
  Golden(simple, "upr");
}

// An index names its edition (3 and more the newest); the index by date
// takes FA (3) from the first local moment of 1 February 2026.
TEST_F(FaWriter, TheSchemaIndexChoosesTheHeader) {
  const ClipInvoice doc = Invoice({Line("Usługa", 1, 100, 0, 0)});
  std::tm midnight{};
  midnight.tm_year = 2026 - 1900;
  midnight.tm_mon = 1;
  midnight.tm_mday = 1;
  // A negative value lets mktime find out by itself whether summer time applies. The fields above
  // count years from 1900 and months from 0, so month 1 is February.
  midnight.tm_isdst = -1;
  // mktime reads the fields as local time, so the two cases around this moment fall one second
  // before and exactly at local midnight in whatever zone the test runs.
  const std::int64_t fa3From = std::mktime(&midnight);
  struct Case {
    std::uint8_t index;
    std::int64_t now;
    const char* code;
    const char* variant;
    const char* ns;
  };
  const char* const fa1 = "xmlns=\"http://crd.gov.pl/wzor/2021/11/29/11089/\"";
  const char* const fa2 = "xmlns=\"http://crd.gov.pl/wzor/2023/06/29/12648/\"";
  const char* const fa3 = "xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\"";
  // The list is built before the loop first assigns the clock, so each `now` in it is the
  // fixture's starting time. The case of index 1 at fa3From shows that an explicit index wins over
  // the date, and index 5 that a number above the known ones gives the newest edition.
  for (const Case& c : {Case{5, now, "FA (3)", "3", fa3}, Case{2, now, "FA (3)", "3", fa3},
                        Case{1, fa3From, "FA (2)", "2", fa2}, Case{0, now, "FA (1)", "1", fa1},
                        Case{kFaSchemaByDate, now, "FA (2)", "2", fa2},
                        Case{kFaSchemaByDate, fa3From - 1, "FA (2)", "2", fa2},
                        Case{kFaSchemaByDate, fa3From, "FA (3)", "3", fa3}}) {
    now = c.now;
    const std::string xml = Write(doc, c.index);
    EXPECT_NE(xml.find(std::string("kodSystemowy=\"") + c.code + "\""), std::string::npos)
        << int(c.index) << " " << c.now;
    EXPECT_EQ(Text(xml, "WariantFormularza"), c.variant);
    EXPECT_NE(xml.find(c.ns), std::string::npos);
  }
  // This moment is 2024-03-05 09:41:07 in UTC. The creation time is expected in UTC with a Z, so
  // the result must not depend on the local zone.
  now = 1709631667;
  EXPECT_EQ(Text(Write(doc), "DataWytworzeniaFa"), "2024-03-05T09:41:07Z");
}

// A party's identification as "KodUE=DE NrVatUE=129273398" (its name left out).
std::string IdentificationOf(const std::string& xml, const char* party) {
  const XmlElemRef root = ParseXml(xml, "Faktura", true);
  std::string fields;
  // The elements are joined in document order, so a comparison with the expected text also fails
  // when the right fields come in the wrong order.
  for (XmlElemRef e = root.GetChild(party).GetChild("DaneIdentyfikacyjne").FirstChild(); e; e = e.NextSibling())
    if (e.GetName() != "Nazwa") fields += (fields.empty() ? "" : " ") + e.GetName() + "=" + e.GetText();
  return fields;
}

TEST_F(FaWriter, TheBuyerIsIdentifiedByItsNumberAndCountry) {
  struct Case {
    const char* nip;
    const char* country;
    const char* fields;  // the identification's elements, or the message
    const char* addressCountry;
  };
  // With no country given, the number itself may supply it: a prefix such as GB, or a valid bare
  // NIP, which means PL. 5260250275 fails the NIP checksum (169 mod 11 = 4, but its last digit is
  // 5), so beside PL it is a bad NIP, while without a country it says nothing and the missing
  // country is reported. Greece has two codes: EL before the VAT number, GR in the address.
  const Case cases[] = {
      {"DE129273398", "DE", "KodUE=DE NrVatUE=129273398", "DE"},
      {"DE129273398", "FR", "Kod kraju nie zgadza się z numerem NIP", ""},
      {"", "US", "BrakID=1", "US"},
      {"", "", "Brak informacji z jakiego kraju jest nabywca", ""},
      {"PL5260250274", "", "KodUE=PL NrVatUE=5260250274", "PL"},
      {"526-025-02-74", "", "NIP=5260250274", "PL"},
      {"GB123456789", "", "KodKraju=GB NrID=123456789", "GB"},
      {"EL094259216", "GR", "KodUE=EL NrVatUE=094259216", "GR"},
      {"123-ABC", "US", "Niepoprawny identyfikator podatkowy nabywcy", ""},
      {"X12345", "CH", "KodKraju=CH NrID=X12345", "CH"},
      {"5260250275", "PL", "Niepoprawny NIP nabywcy", ""},
      {"5260250275", "", "Brak informacji z jakiego kraju jest nabywca", ""},
      {"FR1234", "FR", "Niepoprawny numer VAT UE nabywcy", ""},
      {"7740001454", "XX", "Niepoprawny kod kraju", ""},
  };
  for (const Case& c : cases) {
    ClipInvoice doc = Invoice({Line("Usługa", 1, 100, 0, 0)});
    doc.nip = c.nip;
    doc.country = c.country;
    // A recipient makes the writer add Podmiot3, which is expected to carry the same
    // identification and country as the buyer. The address goes with it because a recipient
    // without one is refused.
    doc.recipientName = "Odbiorca";
    doc.recipientAddress = "ul. Krótka 1";
    const std::string xml = Write(doc);
    // Refusal and success share the `fields` column. If the writer accepts a document that should
    // fail, the message is compared with its identification and the test fails, and the other way
    // round too.
    if (xml.empty()) {
      EXPECT_EQ(LastMessage(), c.fields) << c.nip << "/" << c.country;
      continue;
    }
    const XmlElemRef root = ParseXml(xml, "Faktura", true);
    for (const char* party : {"Podmiot2", "Podmiot3"}) {
      EXPECT_EQ(IdentificationOf(xml, party), c.fields) << party << " " << c.nip << "/" << c.country;
      EXPECT_EQ(root.GetChild(party).GetChild("Adres").GetChild("KodKraju").GetText(), c.addressCountry)
          << party << " " << c.nip;
    }
    EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
  }
}

TEST_F(FaWriter, ZeroRatedSalesAbroadGetTheSellersPrefixAndTheirGroup) {
  struct Case {
    const char* nip;
    std::vector<std::uint8_t> rates;
    bool prefixed;
    const char* zeroGroup;
    const char* zero;
  };
  // The prefix is expected when all lines of value are zero-rated, or all exempt, and the buyer's
  // number has an EU prefix, PL included. Mixing zero-rated with taxed or exempt lines drops it.
  // The group depends on the buyer alone: P_13_6_2 for DE, P_13_6_1 for a Polish number with or
  // without its prefix. Two lines of 100.00 add up to 200.00.
  const Case cases[] = {
      {"DE129273398", {2, 2}, true, "P_13_6_2", "200.00"},
      {"DE129273398", {3}, true, "P_13_6_2", "<none>"},
      {"DE129273398", {2, 0}, false, "P_13_6_2", "100.00"},
      {"DE129273398", {2, 3}, false, "P_13_6_2", "100.00"},
      {"PL5260250274", {2}, true, "P_13_6_1", "100.00"},
      {"5260250274", {2}, false, "P_13_6_1", "100.00"},
  };
  for (const Case& c : cases) {
    std::vector<InvLine> lines;
    for (const std::uint8_t r : c.rates) lines.push_back(Line("Towar", 1, 100, 0, r));
    // A free line at the 23 % code is in every case. Having no value, it must not count as a taxed
    // sale, or the purely zero-rated invoices would lose their prefix.
    lines.push_back(Line("Gratis", 1, 0, 0, 0));
    ClipInvoice doc = Invoice(lines);
    doc.nip = c.nip;
    const std::string xml = Write(doc);
    EXPECT_EQ(Text(xml, "PrefiksPodatnika"), c.prefixed ? "PL" : "<none>") << c.nip << c.rates.size();
    EXPECT_EQ(Text(xml, c.zeroGroup), c.zero) << c.nip;
  }
}

TEST_F(FaWriter, QuantitiesAreWrittenWithoutTrailingZeros) {
  struct Case {
    double quantity;
    const char* text;
  };
  // At most four decimals are kept, so 0.33333 becomes 0.3333. Zeros are dropped only after the
  // decimal point: 10 must stay 10, and 0 must not turn into an empty text.
  for (const Case& c : {Case{10, "10"}, Case{2, "2"}, Case{1.25, "1.25"}, Case{0.125, "0.125"},
                        Case{3.5, "3.5"}, Case{0, "0"}, Case{0.33333, "0.3333"}}) {
    const std::string xml = Write(Invoice({Line("Towar", c.quantity, 1, 0, 0)}));
    EXPECT_EQ(Text(xml, "P_8B"), c.text) << c.quantity;
  }
}

// A unit price is written with its decimals, two at least (P_9A and P_9B
// hold eight): 2,5 x 12,3456 = 30,864, value 30,86; 1 000 x 0,0125 = 12,50;
// 12,50 stays 12.50. Its value is the price times the quantity, so the
// e-invoice's own figures agree (the price written 12.35 or 0.01 did not).
// FA (1), whose prices hold two decimals, refuses one of more, naming it.
TEST_F(FaWriter, UnitPricesAreWrittenWithTheirDecimals) {
  for (const bool gross : {false, true}) {
    SCOPED_TRACE(gross ? "gross" : "net");
    // The fraction argument counts ten-thousandths: 3456 is 0.3456, 125 is 0.0125 and 5000 is
    // 0.50.
    ClipInvoice doc = Invoice({Line("Towar", 2.5, 12, 3456, 0, "kg"), Line("Śruba", 1000, 0, 125, 0),
                               Line("Usługa", 1, 12, 5000, 0)});
    doc.grossPricing = gross ? 1 : 0;
    Retotal(doc);
    const std::string xml = Write(doc, 1);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
    const char* price = gross ? "P_9B" : "P_9A";
    const char* value = gross ? "P_11A" : "P_11";
    const XmlElemRef root = ParseXml(xml, "Faktura", true);
    std::vector<std::pair<std::string, std::string>> rows;
    // NextSibling walks over whatever follows in Fa, not only rows, hence the check of the name
    // inside the loop.
    for (XmlElemRef row = root.GetChild("Fa").GetChild("FaWiersz"); row; row = row.NextSibling())
      if (row.GetName() == "FaWiersz") rows.emplace_back(row.GetChild(price).GetText(), row.GetChild(value).GetText());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"12.3456", "30.86"}, {"0.0125", "12.50"}, {"12.50", "12.50"}}));
  }
  // The first price, 12.5000, fits two decimals and passes; the second does not. The message must
  // therefore say position 2, counted from 1.
  ClipInvoice fa1 = Invoice({Line("Usługa", 1, 12, 5000, 0), Line("Towar", 2.5, 12, 3456, 0, "kg")});
  EXPECT_EQ(Write(fa1, 0), "");
  EXPECT_EQ(LastMessage(),
            "Cena jednostkowa pozycji nr 2 ma więcej niż 2 cyfry po przecinku, a FA (1) zapisuje ceny tylko z "
            "dwiema");
}

// P_8A is the unit as the line keeps it, through its stored form.
TEST_F(FaWriter, TheUnitIsWrittenAsTyped) {
  for (const char* unit : {"m²", "m³", "szt.", "kółk"}) {
    LinePtrArray stored;
    stored.Put(0, std::make_unique<InvLine>(Line("Panele", 12.5, 45, 9000, 0, unit)));
    LinePtrArray back;
    ParseLines(SerializeLines(stored), back, false);
    // Fatal on purpose, because the element is dereferenced just below.
    ASSERT_EQ(back.Count(), 1);
    const std::string xml = Write(Invoice({*back.At(0)}));
    EXPECT_EQ(Text(xml, "P_8A"), unit);
    EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
  }
}

TEST_F(FaWriter, SimplifiedInvoicesStayUnderTheirLimit) {
  struct Case {
    const char* currency;
    int whole, fraction;
    const char* kind;
  };
  // Rate code 9 adds no VAT, so the total equals the price and each limit is hit exactly: 100.00
  // EUR and 450.00 PLN are still simplified, one grosz or cent more is not. Euro amounts are
  // compared directly, since 100.01 EUR at 4.0000 is only 400.04 PLN. Other currencies are
  // converted: 100 USD makes 400 PLN and passes, 120 USD makes 480 PLN and does not.
  for (const Case& c : {Case{"EUR", 100, 0, "UPR"}, Case{"EUR", 100, 100, "VAT"}, Case{"PLN", 450, 0, "UPR"},
                        Case{"PLN", 450, 100, "VAT"}, Case{"USD", 100, 0, "UPR"}, Case{"USD", 120, 0, "VAT"}}) {
    ClipInvoice doc = Invoice({Line("Towar", 1, c.whole, c.fraction, 9)});
    doc.address = "";
    if (std::string(c.currency) != "PLN") doc.currency.Set(c.currency, 40000 * 10 + 4);
    EXPECT_EQ(Text(Write(doc), "RodzajFaktury"), c.kind) << c.currency << c.whole << "." << c.fraction;
  }
}

TEST_F(FaWriter, ExemptionBasesKeepTheFirstKind) {
  // The first exempt line decides the kind, so the basis of B, which is of another kind, is left
  // out. A and C differ only in case and spacing and must merge into one text, spelled as in A
  // with its spaces tidied.
  ClipInvoice doc = Invoice({Line("A", 1, 10, 0, 3), Line("B", 1, 10, 0, 3), Line("C", 1, 10, 0, 3)});
  doc.lines[0].exemptKind = 0;
  doc.lines[0].SetExemptText(" art. 43  ust. 1 ");
  doc.lines[1].exemptKind = 1;
  doc.lines[1].SetExemptText("art. 132 dyrektywy");
  doc.lines[2].exemptKind = 0;
  doc.lines[2].SetExemptText("ART. 43 UST. 1");
  const std::string xml = Write(doc);
  EXPECT_EQ(Text(xml, "P_19"), "1");
  EXPECT_EQ(Text(xml, "P_19A"), "art. 43 ust. 1");
  EXPECT_EQ(Text(xml, "P_19B"), "<none>");
  // A bill whose line has no basis of its own gets the standard text naming art. 113.
  ClipInvoice bill = Invoice({Line("A", 1, 10, 0, 9)});
  bill.type = 1;
  EXPECT_EQ(Text(Write(bill), "P_19A"), "art. 113 ust. 1 lub ust. 9");
  EXPECT_EQ(Text(Write(Invoice({Line("A", 1, 10, 0, 0)})), "P_19N"), "1");
}

TEST_F(FaWriter, AdvancesAndMarginInvoicesLeaveOutWhatDoesNotApply) {
  ClipInvoice advance = Invoice({Line("Dom", 1, 1000, 0, 0)});
  advance.typex = 1;
  advance.advanceAmount = CAmount::FromParts(500, 0);
  advance.paid = 1;
  advance.bankAccount = "PL61109010140000071219812874";
  std::string xml = Write(advance);
  EXPECT_EQ(Count(xml, "FaWiersz"), 0);
  EXPECT_EQ(Count(xml, "ZamowienieWiersz"), 1);
  EXPECT_EQ(Text(xml, "WartoscZamowienia"), "1230.00");
  EXPECT_EQ(Text(xml, "P_15"), "500.00");
  // The VAT is taken out of the advance, not out of the order: 500.00 * 23 / 123 = 93.50, which
  // leaves 406.50 net. The order's own 1230.00 appears only as WartoscZamowienia.
  EXPECT_EQ(Text(xml, "P_13_1"), "406.50");
  EXPECT_EQ(Text(xml, "P_14_1"), "93.50");
  // The payment date of a paid advance is the document's shipDate, 4 March, not the issue date of
  // 5 March. Once paid, it shows neither the due date nor the bank account, though both are set.
  EXPECT_EQ(Text(xml, "DataZaplaty"), "2024-03-04");
  EXPECT_EQ(Text(xml, "TerminPlatnosci"), "<none>");
  EXPECT_EQ(Text(xml, "RachunekBankowy"), "<none>");
  EXPECT_EQ(Text(xml, "KursWalutyZ"), "<none>");

  ClipInvoice margin = Invoice({Line("Rower", 1, 1230, 0, 0, "szt.", "30.92.10.0")});
  margin.marginKind = 1;
  margin.taxByItem = 1;
  margin.grossPricing = 1;
  margin.lines[0].SetPurchasePrice(CAmount::FromParts(1000, 0));
  Retotal(margin);
  xml = Write(margin);
  // The line has a classification and a tax rate, so these fields are missing because of the
  // margin scheme and not for want of input.
  for (const char* absent : {"P_13_1", "P_14_1", "P_14_1W", "PKWiU", "P_11Vat", "P_12"})
    EXPECT_EQ(Text(xml, absent), "<none>") << absent;
  EXPECT_EQ(Text(xml, "P_13_11"), Text(xml, "P_15"));
  EXPECT_EQ(Text(xml, "P_PMarzy_2"), "1");
}

TEST_F(FaWriter, ExchangeRatesOfMoreThanSixDecimalsStopTheWriter) {
  ClipInvoice doc = Invoice({Line("Towar", 1, 100, 0, 0)});
  // The last digit, 7, is the number of decimals: 4.3210001, one decimal too many. The rate
  // further down has exactly six and is written with its trailing zeros. Beside PLN the same long
  // rate does not stop the writer.
  doc.currency.Set("EUR", 43210001 * 10 + 7);
  EXPECT_EQ(Write(doc), "");
  EXPECT_EQ(LastMessage(), "Kurs waluty ma więcej cyfr po przecinku niż dopuszcza KSeF (tj. więcej niż 6)");
  doc.currency.Set("EUR", 4321000 * 10 + 6);
  EXPECT_EQ(Text(Write(doc), "KursWaluty"), "4.321000");
  doc.currency.Set("PLN", 43210001 * 10 + 7);
  EXPECT_NE(Write(doc), "");
}

TEST_F(FaWriter, TheSellerMustBeComplete) {
  struct Case {
    std::function<void(FirmRecord&)> change;
    const char* message;
  };
  // The bad NIPs are one starting with 0, one with a wrong check digit and one of nine digits. A
  // name of spaces counts as no name, and 513 characters is the first length over the limit.
  const Case cases[] = {
      {[](FirmRecord& f) { f.SetNip("0260250274"); }, "NIP sprzedawcy jest niepoprawny"},
      {[](FirmRecord& f) { f.SetNip("5260250275"); }, "NIP sprzedawcy jest niepoprawny"},
      {[](FirmRecord& f) { f.SetNip("526025027"); }, "NIP sprzedawcy jest niepoprawny"},
      {[](FirmRecord& f) {
         f.fullName = "  ";
         f.SetShortName("");
       },
       "Brak nazwy sprzedawcy"},
      {[](FirmRecord& f) { f.fullName = std::string(513, 'a'); }, "Nazwa sprzedawcy nie może być dłuższa niż 512 znaków"},
      {[](FirmRecord& f) {
         // All address parts have to go, because a postal code and town alone are enough for an
         // address, as the check after the loop shows.
         f.SetStreet("");
         f.SetHouseNumber("");
         f.SetFlatNumber("");
         f.postalCode.clear();
         f.SetTown("");
       },
       "Brak adresu sprzedawcy"},
  };
  const ClipInvoice doc = Invoice({Line("Towar", 1, 100, 0, 0)});
  for (const Case& c : cases) {
    // Each case starts from the complete seller again; otherwise the first broken NIP would be
    // reported in all later cases.
    firm = Seller();
    c.change(firm);
    EXPECT_EQ(Write(doc), "") << c.message;
    EXPECT_EQ(LastMessage(), c.message);
  }
  // Only the postal line: it becomes the first line.
  firm = Seller();
  firm.SetStreet("");
  firm.SetHouseNumber("");
  firm.SetFlatNumber("");
  const std::string xml = Write(doc);
  EXPECT_EQ(Text(xml, "AdresL1"), "00-001 Warszawa");
  ClipInvoice noAddress = doc;
  noAddress.recipientName = "Odbiorca";
  EXPECT_EQ(Write(noAddress), "");
  EXPECT_EQ(LastMessage(), "Brak adresu odbiorcy");
}

// The fields of Fa's amounts by name (P_13_*, P_14_*), and the check that the
// P_13 fields make P_15 less the VAT (P_14_1 to P_14_4, in the invoice's
// currency): KSeF's own sum of what an invoice says.
std::map<std::string, std::string> AmountFields(const std::string& xml) {
  std::map<std::string, std::string> out;
  const XmlElemRef fa = ParseXml(xml, "Faktura", true).GetChild("Fa");
  // Only direct children of Fa are read, and a repeated name would keep its last value. Since
  // callers compare the whole map, an unexpected P_13 or P_14 field fails a test just as a missing
  // one does.
  for (XmlElemRef e = fa.FirstChild(); e; e = e.NextSibling())
    if (e.GetName().rfind("P_13_", 0) == 0 || e.GetName().rfind("P_14_", 0) == 0 || e.GetName() == "P_15")
      out[e.GetName()] = e.GetText();
  return out;
}

CAmount Amount(const std::string& text) {
  CAmount a;
  // EXPECT and not ASSERT, because the fatal macros need a function returning void.
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

void ExpectSalesMakeTheAmountDue(const std::string& xml) {
  CAmount sum;
  // Fields ending in W, such as P_14_1W, are skipped: they state the same VAT a second time, in
  // another currency, and would be counted twice. The rest are net amounts and VAT, which together
  // give the gross P_15.
  for (const auto& [name, text] : AmountFields(xml))
    if (name != "P_15" && name.back() != 'W') sum += Amount(text);
  EXPECT_EQ(sum, Amount(Text(xml, "P_15"))) << xml;
}

// Each kind of sale in the fields the FA (2) schema gives it: reverse charge
// in P_13_10 alone (no P_13_1 and P_14_1 = 0 beside it), a margin sale in
// P_13_11 alone (its purchase part is no P_13_8, a supply abroad), an advance
// at several rates by rate (art. 106f ust. 1 pkt 4: 123,00 at each of 23, 8
// and 5 %, advance 100,00: gross 33,33, 33,33 and 33,34, VAT 6,23, 2,47 and
// 1,59); the controls of rates, exemption and not subject as before.
TEST_F(FaWriter, EachKindOfSaleFillsItsOwnFieldsAndTheyMakeTheAmountDue) {
  struct Case {
    const char* what;
    ClipInvoice doc;
    std::map<std::string, std::string> fields;
  };
  ClipInvoice reverse = Invoice({Line("Roboty budowlane", 1, 1000, 0, 0, "usł.")});
  reverse.reverseCharge = 1;
  Retotal(reverse);
  // Sale and purchase are whole amounts. The pair 500 and 600 is a sale at a loss, where the full
  // sale price must still be shown, not a negative or zero margin.
  auto margin = [](int sale, int purchase) {
    ClipInvoice m = Invoice({Line("Rower używany", 1, sale, 0, 0)});
    m.lines[0].SetPurchasePrice(CAmount::FromParts(purchase, 0));
    m.marginKind = 2;
    m.grossPricing = 1;
    Retotal(m);
    return m;
  };
  ClipInvoice advance = Invoice({Line("A", 1, 123, 0, 0), Line("B", 1, 123, 0, 1), Line("C", 1, 123, 0, 7)});
  advance.grossPricing = 1;
  // The total becomes that of the whole order, 3 * 123.00 = 369.00, while only the advance of
  // 100.00 is due. Each rate's net is its share less its VAT: 33.33 - 6.23 = 27.10.
  Retotal(advance);
  advance.typex = 1;
  advance.advanceAmount = CAmount::FromParts(100, 0);
  advance.applyNumber = 7;
  advance.applyDate = CDate(2024, 2, 1);
  ClipInvoice mixed = Invoice({Line("Usługa", 1, 1000, 0, 0), Line("Książka", 1, 100, 0, 1),
                               Line("Szkolenie", 1, 300, 0, 3), Line("Usługa za granicą", 1, 200, 0, 9)});
  mixed.lines[2].SetExemptText("art. 43 ust. 1 pkt 29 lit. c");
  const Case cases[] = {
      {"reverse charge", reverse, {{"P_13_10", "1000.00"}, {"P_15", "1000.00"}}},
      {"margin 1 230,00 bought for 800,00", margin(1230, 800), {{"P_13_11", "1230.00"}, {"P_15", "1230.00"}}},
      {"margin 500,00 bought for 600,00", margin(500, 600), {{"P_13_11", "500.00"}, {"P_15", "500.00"}}},
      {"advance at three rates",
       advance,
       {{"P_13_1", "27.10"},
        {"P_14_1", "6.23"},
        {"P_13_2", "30.86"},
        {"P_14_2", "2.47"},
        {"P_13_3", "31.75"},
        {"P_14_3", "1.59"},
        {"P_15", "100.00"}}},
      {"rates, exempt and not subject",
       mixed,
       {{"P_13_1", "1000.00"},
        {"P_14_1", "230.00"},
        {"P_13_2", "100.00"},
        {"P_14_2", "8.00"},
        {"P_13_7", "300.00"},
        {"P_13_8", "200.00"},
        {"P_15", "1838.00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = Write(c.doc);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
    EXPECT_EQ(AmountFields(xml), c.fields);
    ExpectSalesMakeTheAmountDue(xml);
  }
}

// A reverse-charge invoice for a buyer abroad is no domestic reverse charge
// (P_13_10, "oo"): a service to another member state's taxpayer (art. 28b)
// is one of art. 100 ust. 1 pkt 4, P_13_9 with "np II" ("np" in FA (2)); a
// sale to a buyer outside the union one outside the country, P_13_8 with
// "np I". The buyer's digits beside Kraj DE are a German VAT number (KodUE
// DE); Greece's beside GR take its prefix EL; a number beginning with a
// letter beside its state (ES B…, AT U…, a French key K7) is that
// state's. P_18 marks each "odwrotne obciążenie" (art. 106e ust. 1 pkt 18).
TEST_F(FaWriter, AReverseChargeForABuyerAbroadIsASaleNotSubjectInTheCountry) {
  kalder::testing::TempDir dir;
  now = 1776677400;  // written on 2026-04-20 09:30 UTC, as FA (3) requires
  const struct {
    const char* country;
    const char* nip;
    std::uint8_t index;
    const char* field;
    const char* mark;
    const char* buyer;
  } cases[] = {
      {"DE", "DE129273398", 2, "P_13_9", "np II", "KodUE=DE NrVatUE=129273398"},
      {"DE", "129273398", 2, "P_13_9", "np II", "KodUE=DE NrVatUE=129273398"},
      {"GR", "094259216", 2, "P_13_9", "np II", "KodUE=EL NrVatUE=094259216"},
      {"ES", "B12345674", 2, "P_13_9", "np II", "KodUE=ES NrVatUE=B12345674"},
      {"AT", "U12345675", 2, "P_13_9", "np II", "KodUE=AT NrVatUE=U12345675"},
      {"FR", "K7123456782", 2, "P_13_9", "np II", "KodUE=FR NrVatUE=K7123456782"},
      {"DE", "DE129273398", 1, "P_13_9", "np", "KodUE=DE NrVatUE=129273398"},
      {"US", "987654321", 2, "P_13_8", "np I", "KodKraju=US NrID=987654321"},
      {"PL", "7740001454", 2, "P_13_10", "oo", "NIP=7740001454"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.nip + " FA index " + std::to_string(c.index));
    ClipInvoice doc = Invoice({Line("Doradztwo", 1, 1000, 0, 0, "usł."), Line("Raport", 2, 250, 0, 0, "szt.")});
    doc.country = c.country;
    doc.nip = c.nip;
    doc.reverseCharge = 1;
    Retotal(doc);
    const std::string xml = Write(doc, c.index);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    EXPECT_EQ(AmountFields(xml), (std::map<std::string, std::string>{{c.field, "1500.00"}, {"P_15", "1500.00"}}));
    // Both lines take the marker, and no other rate.
    const std::string marked = std::string("<P_12>") + c.mark + "</P_12>";
    int lines = 0;
    for (std::size_t at = xml.find(marked); at != std::string::npos; at = xml.find(marked, at + 1)) ++lines;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(Count(xml, "P_12"), 2);
    EXPECT_EQ(Text(xml, "P_18"), "1");
    EXPECT_EQ(IdentificationOf(xml, "Podmiot2"), c.buyer);
    // ValidateFaDocument serves the FA (2) cases here; FA (3) documents, written with index 2, go
    // to xmllint and the ministry's schema.
    if (c.index == 2)
      EXPECT_EQ(XmllintFa3(xml, dir), "");
    else
      EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
  }
}

// Art. 106f ust. 3: the final invoice's VAT by rate is the order's less the
// advances'. Order 813,01 net at 23 % (VAT 186,99, gross 1 000,00), advance
// 100,14 (VAT 18,73): the final invoice of 899,86 carries P_14_1 = 186,99 -
// 18,73 = 168,26 and P_13_1 = 731,60, read from the stored invoices.
TEST_F(FaWriter, TheFinalInvoiceCarriesTheOrdersVatLessTheAdvances) {
  DbRef ref;
  // Firm 7 is the one Write names to the writer, so the rows stored here are those it can look up.
  OpenFirmDatabase(ref, 7);
  ASSERT_FALSE(ref.IsEmpty());
  ClipInvoice doc = Invoice({Line("Dom drewniany", 1, 813, 100, 0)});
  // The same document is changed and stored three times, and the order matters: type -1 is the
  // order itself, and its returned id links the advance and the final invoice to it.
  doc.type = -1;
  doc.typex = 1;
  const std::int32_t order = invoicing_test::StoreInvoiceRow(*ref.GetDatabase(), doc);
  doc.type = 0;
  doc.advanceAmount = CAmount::FromParts(100, 1400);
  invoicing_test::StoreInvoiceRow(*ref.GetDatabase(), doc, false, order);
  doc.typex = 2;
  doc.number = 13;
  // 1000.00 - 100.14 = 899.86. The figures tell the two methods apart: VAT worked out from this
  // amount alone would be 899.86 * 23 / 123 = 168.27, one grosz more than the order's VAT less the
  // advance's.
  doc.advanceAmount = CAmount::FromParts(899, 8600);
  const std::int32_t final = invoicing_test::StoreInvoiceRow(*ref.GetDatabase(), doc, false, order);
  ClipInvoice loaded;
  // Read back from the database and not taken from `doc`, so the link to the order and its advance
  // comes from the stored rows.
  ASSERT_TRUE(LoadInvoiceById(loaded, 7, final, false)) << LastMessage();
  const std::string xml = Write(loaded);
  ASSERT_FALSE(xml.empty()) << LastMessage();
  EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
  EXPECT_EQ(AmountFields(xml), (std::map<std::string, std::string>{
                                   {"P_13_1", "731.60"}, {"P_14_1", "168.26"}, {"P_15", "899.86"}}));
  ExpectSalesMakeTheAmountDue(xml);
}

// Rates FA has no field for would drop out of the sums: the writer says so.
TEST_F(FaWriter, ARateKsefCannotShowStopsTheWriter) {
  // Rate code 4 stops the whole document: the result is empty, not an invoice with the line left
  // out.
  const ClipInvoice doc = Invoice({Line("Towar", 1, 100, 0, 4)});
  EXPECT_EQ(Write(doc), "");
  EXPECT_EQ(LastMessage(), "Faktura zawiera pozycje ze stawką VAT, której nie można wykazać w KSeF");
}

}  // namespace
