// FA (3), the structure KSeF takes from 1 February 2026: every kind of
// invoice the program issues, valid for xmllint against the ministry's
// schema and read back as the same document as its FA (2) twin; the fields
// FA (3) has of its own; the page of an FA (3) invoice.
#include <filesystem>
#include <sstream>

#include "base/xml/xmldom.h"
#include "ksef/fa/fareader.h"
#include "ksef/fa/fawriter.h"
#include "ksef/query/ksefquery.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/app/xmlhtml.h"

namespace fa3_test {

using namespace fa_test;

constexpr std::int64_t kFebruary2026 = 1771234200;  // 2026-02-16 09:30 UTC

// An example invoice of the tests issued on 16 February 2026.
ClipInvoice Of2026(ClipInvoice doc) {
  doc.suffix = "/2026";
  doc.issueDate = CDate(2026, 2, 16);
  doc.shipDate = CDate(2026, 2, 13);
  doc.dueDate = CDate(2026, 3, 2);
  if (!doc.applyDate.IsNull()) doc.applyDate = CDate(2026, 1, 20);
  return doc;
}

// What the register takes from an invoice, field by field.
std::string Describe(const DocRecord& d, const std::vector<DocPayment>& payments,
                     const ImportResult& result) {
  std::ostringstream o;
  o << "dates " << d.DocDate << " " << d.DataVAT << " " << d.InvDate << " " << d.AgeDate << " "
    << d.cy_date << "\nnumber " << d.GetNumber() << "\ncontractor " << d.nip << " | "
    << d.GetContractorName() << " | " << d.GetContractorAddress() << "\ndescription "
    << d.description << "\nmarks " << int(d.inBook) << " " << int(d.inVat) << " " << int(d.group)
    << "/" << int(d.subKind) << " zero kind " << int(d.zeroRateKind) << " jpk " << int(d.jpkDocType)
    << " vat flags " << int(d.vatFlags) << " due kind " << int(d.vatDueKind) << " set "
    << int(d.vatRateSet) << " proc " << d.proc << " GTU " << d.GTU << "\ncurrency " << d.cy_code
    << " " << d.xrate << "\namounts";
  for (const CAmount a :
       {d.netExempt, d.netZero, d.netSuperReduced, d.vatSuperReduced, d.netTaxi, d.vatTaxi,
        d.netReduced, d.vatReduced, d.netBasic, d.vatBasic, d.netNotSubject, d.bookAmount})
    o << " " << a.FormatEx(false, 2, true, false, false);
  for (const DocPayment& p : payments)
    o << "\npaid " << p.date << " " << p.amount.FormatEx(false, 2, true, false, false);
  o << "\nresult " << result.code << " " << result.text;
  return o.str();
}

class Fa3 : public KsefTest {
 protected:
  Fa3() { now = kFebruary2026; }

  std::string Write(const ClipInvoice& doc, std::uint8_t index = kFaSchemaByDate) {
    messages.clear();
    return WriteKsefInvoiceXml(doc, 7, firm, index);
  }
  // The invoice as the firm's sale of February 2026 in the register.
  std::string Read(const std::string& xml, DocRecord* out = nullptr) {
    KsefReadOptions o;
    o.bookKind = 4;
    o.firmNip = kFirmNip;
    o.year = 2026;
    o.month = 2;
    o.interactive = false;
    ImportResult result;
    o.result = &result;
    DocRecord doc;
    std::vector<DocPayment> payments;
    if (!ReadKsefInvoiceXml(xml, o, doc, payments)) return "refused: " + result.text;
    if (out) *out = doc;
    return Describe(doc, payments, result);
  }
  void Golden(const std::string& xml, const std::string& name) {
    const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/golden/" + name + ".xml";
    if (std::getenv("KALDER_REGOLDEN")) kalder::testing::WriteFile(path, xml);
    EXPECT_EQ(xml, kalder::testing::ReadFile(path)) << name;
  }

  FirmRecord firm = Seller();
  kalder::testing::TempDir out;
};

// The examples of the FA (2) tests, issued in February 2026: each written in
// FA (3) by the day, valid, as its golden file, and read into the register
// with no difference from its FA (2) twin.
TEST_F(Fa3, EveryKindOfInvoiceIsValidAndReadsAsItsFa2Twin) {
  struct Case {
    const char* name;
    ClipInvoice doc;
  };
  std::vector<Case> cases;
  ClipInvoice vat = Invoice(
      {Line("Usługa księgowa\nza marzec", 1, 1000, 0, 0, "usł.", "69.20.21.0"),
       Line("Segregator", 10, 12, 5000, 1, "szt.", "4820 00 00"), Line("Szkolenie", 2, 300, 0, 3)});
  vat.lines[2].exemptKind = 0;
  vat.lines[2].SetExemptText("art. 43 ust. 1 pkt 29  lit. c");
  vat.lines[1].gtu = 6;
  vat.bankAccount = "PL61109010140000071219812874";
  vat.notes = "Dziękujemy za terminową zapłatę";
  vat.recipientName = "Oddział w Płocku";
  vat.recipientAddress = "ul. Krótka 1, 09-400 Płock";
  vat.proc = 1;
  cases.push_back({"vat", vat});

  ClipInvoice advance = Invoice({Line("Dom drewniany", 1, 100000, 0, 1, "szt.", "41.00.30.0")});
  advance.typex = 1;
  advance.currency.Set("EUR", 43210 * 10 + 4);
  advance.advanceAmount = CAmount::FromParts(27000, 0);
  advance.applyNumber = 7;
  advance.applySuffix = "/Z";
  advance.series = "ZAM";
  advance.applyDate = CDate(2024, 2, 1);
  cases.push_back({"zal", advance});

  ClipInvoice settlement = Invoice({Line("Dom drewniany", 1, 100000, 0, 1)});
  settlement.typex = 2;
  settlement.advanceAmount = CAmount::FromParts(81000, 0);
  settlement.applyNumber = 7;
  settlement.applyDate = CDate(2024, 2, 1);
  settlement.advances = {
      {MakePackedDate(2026, 1, 22), "3/2026", "5260250274-20260122-00009E3779B1-6B"},
      {MakePackedDate(2026, 2, 2), "5/2026", ""}};
  settlement.paid = 1;
  settlement.payment = 0;
  cases.push_back({"roz", settlement});

  ClipInvoice bill = Invoice({Line("Korepetycje", 4, 80, 0, 3, "godz.")});
  bill.type = 1;
  cases.push_back({"rachunek", bill});

  ClipInvoice margin = Invoice({Line("Rower używany", 1, 1230, 0, 0, "szt.")});
  margin.lines[0].SetPurchasePrice(CAmount::FromParts(800, 0));
  margin.marginKind = 2;
  margin.grossPricing = 1;
  Retotal(margin);
  cases.push_back({"marza", margin});

  ClipInvoice reverse = Invoice({Line("Montaż", 1, 5000, 0, 0, "usł.")});
  reverse.nip = "DE129273398";
  reverse.country = "DE";
  reverse.name = "Kunde GmbH";
  reverse.address = "Hauptstraße 1, 10115 Berlin";
  reverse.reverseCharge = 1;
  reverse.currency.Set("EUR", 43210 * 10 + 4);
  Retotal(reverse);
  cases.push_back({"oo", reverse});

  ClipInvoice simple = Invoice({Line("Kawa", 2, 15, 0, 1, "szt.")});
  simple.nip = "";
  simple.country = "PL";
  simple.name = "";
  simple.address = "";
  simple.docType = 1;
  cases.push_back({"upr", simple});

  // An export in dollars: goods at 0 % and a service of art. 100 ust. 1
  // pkt 4 outside the country.
  ClipInvoice exportUsd =
      Invoice({Line("Maszyna", 1, 8000, 0, 2), Line("Serwis", 1, 500, 0, 9, "usł.")});
  exportUsd.lines[1].art100 = 1;
  exportUsd.nip = "";
  exportUsd.country = "US";
  exportUsd.name = "Customer Inc.";
  exportUsd.address = "1 Main St, Springfield";
  exportUsd.currency.Set("USD", 39875 * 10 + 4);
  Retotal(exportUsd);
  cases.push_back({"eksport", exportUsd});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipInvoice doc = Of2026(c.doc);
    const std::string xml = Write(doc);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    EXPECT_NE(xml.find("kodSystemowy=\"FA (3)\""), std::string::npos);
    EXPECT_EQ(XmllintFa3(xml, out), "");
    Golden(xml, std::string("fa3_") + c.name);
    const std::string twin = Write(doc, 1);
    ASSERT_NE(twin.find("kodSystemowy=\"FA (2)\""), std::string::npos);
    const std::string read = Read(xml);
    EXPECT_EQ(read.rfind("refused", 0), std::string::npos) << read;
    EXPECT_EQ(read, Read(twin));
  }

  // The figures read back, by hand: 1 000,00 at 23 % (230,00), 125,00 at
  // 8 % (10,00), 600,00 exempt; the export's 8 000,00 at 0 % as an export
  // and 500,00 not taxed at home as a service of art. 100.
  DocRecord doc;
  Read(Write(Of2026(vat)), &doc);
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(1000, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(230, 0));
  EXPECT_EQ(doc.netReduced, CAmount::FromParts(125, 0));
  EXPECT_EQ(doc.vatReduced, CAmount::FromParts(10, 0));
  EXPECT_EQ(doc.netExempt, CAmount::FromParts(600, 0));
  EXPECT_EQ(doc.GetNumber(), "12/2026");
  EXPECT_EQ(doc.InvDate, MakePackedDate(2026, 2, 16));
  Read(Write(Of2026(exportUsd)), &doc);
  EXPECT_EQ(doc.netZero, CAmount::FromParts(8000, 0));
  EXPECT_EQ(doc.zeroRateKind, 2);
  EXPECT_EQ(doc.netNotSubject, CAmount::FromParts(500, 0));
  EXPECT_TRUE(doc.vatFlags & vatflag::kArt100);
}

// FA (3) names the kind of a 0 % sale and of a sale outside the country in
// the line's rate (TStawkaPodatku); the other rates stay as FA (2) has them.
TEST_F(Fa3, TheLineRateTellsTheKindOfZeroAndNotTaxedSales) {
  struct Case {
    std::uint8_t rate;
    bool art100;
    const char* nip;
    const char* country;
    bool reverseCharge;
    const char* mark;
    const char* field;
  };
  const Case cases[] = {
      {2, false, "7740001454", "", false, "0 KR", "P_13_6_1"},
      {2, false, "DE129273398", "DE", false, "0 WDT", "P_13_6_2"},
      {2, false, "", "US", false, "0 EX", "P_13_6_3"},
      {9, true, "DE129273398", "DE", false, "np II", "P_13_9"},
      {9, false, "", "CH", false, "np I", "P_13_8"},
      {0, false, "7740001454", "", false, "23", "P_13_1"},
      {3, false, "7740001454", "", false, "zw", "P_13_7"},
      {0, false, "7740001454", "", true, "oo", "P_13_10"},
  };
  for (const Case& c : cases) {
    ClipInvoice doc = Of2026(Invoice({Line("Towar", 1, 100, 0, c.rate)}));
    doc.lines[0].art100 = c.art100 ? 1 : 0;
    doc.nip = c.nip;
    doc.country = c.country;
    doc.reverseCharge = c.reverseCharge ? 1 : 0;
    Retotal(doc);
    const std::string xml = Write(doc);
    EXPECT_EQ(Text(xml, "P_12"), c.mark) << c.mark;
    EXPECT_EQ(Text(xml, c.field), "100.00") << c.mark;
    EXPECT_EQ(XmllintFa3(xml, out), "") << c.mark;
  }
  // FA (2) keeps its own marks.
  ClipInvoice zero = Of2026(Invoice({Line("Towar", 1, 100, 0, 2)}));
  EXPECT_EQ(Text(Write(zero, 1), "P_12"), "0");
}

// JST and GV are required in FA (3): a recipient of role 8 (a subordinate
// unit of a local government) marks the invoice JST 1; the program keeps no
// VAT group members. FA (3) lets the recipient stand without an address.
TEST_F(Fa3, TheBuyerTellsAJstUnitAndTheRecipientMayHaveNoAddress) {
  struct Case {
    const char* recipient;
    const char* address;
    std::uint8_t role;
    const char* jst;
    const char* rola;
  };
  for (const Case& c :
       {Case{"", "", 0, "2", "<none>"}, Case{"Oddział", "ul. Krótka 1", 0, "2", "2"},
        Case{"Szkoła Podstawowa nr 1", "ul. Szkolna 2", 1, "1", "8"},
        Case{"Oddział", "", 0, "2", "2"}}) {
    ClipInvoice doc = Of2026(Invoice({Line("Usługa", 1, 100, 0, 0)}));
    doc.recipientName = c.recipient;
    doc.recipientAddress = c.address;
    doc.recipientRole = c.role;
    const std::string xml = Write(doc);
    ASSERT_FALSE(xml.empty()) << c.recipient << ": " << LastMessage();
    EXPECT_EQ(Text(xml, "JST"), c.jst) << c.recipient;
    EXPECT_EQ(Text(xml, "GV"), "2");
    EXPECT_EQ(Text(xml, "Rola"), c.rola) << c.recipient;
    EXPECT_EQ(XmllintFa3(xml, out), "") << c.recipient;
  }
  ClipInvoice noAddress = Of2026(Invoice({Line("Usługa", 1, 100, 0, 0)}));
  noAddress.recipientName = "Oddział";
  EXPECT_EQ(Write(noAddress, 1), "");
  EXPECT_EQ(LastMessage(), "Brak adresu odbiorcy");
}

// What FA (3) lets an invoice from KSeF say that FA (2) did not: a payment
// term described without its date, the new rate marks of a simplified
// invoice of its total alone, an attachment of repeated blocks.
TEST_F(Fa3, AnInvoiceFromKsefReadsWithWhatFa3Adds) {
  const std::string base = Write(Of2026(Invoice({Line("Usługa", 1, 100, 0, 0)})));
  auto with = [](std::string xml, const std::string& from, const std::string& to) {
    const std::size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? xml : xml.replace(at, from.size(), to);
  };
  DocRecord doc;
  // The due date of a described term is the invoice date.
  const std::string described =
      with(base, "<TerminPlatnosci><Termin>2026-03-02</Termin></TerminPlatnosci>",
           "<TerminPlatnosci><TerminOpis><Ilosc>14</Ilosc><Jednostka>dni</Jednostka>"
           "<ZdarzeniePoczatkowe>doręczenie "
           "faktury</ZdarzeniePoczatkowe></TerminOpis></TerminPlatnosci>");
  ASSERT_EQ(XmllintFa3(described, out), "");
  EXPECT_EQ(Read(described, &doc).rfind("refused", 0), std::string::npos);
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2026, 2, 16));
  Read(base, &doc);
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2026, 3, 2));

  // A simplified invoice of its total: 54,00 gross at 0 % within the EU and
  // 46,00 not taxed at home (art. 100), split by the lines' gross values.
  std::string simple =
      with(base, "<P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1><P_15>123.00</P_15>",
           "<P_15>100.00</P_15>");
  simple = with(simple, ">VAT<", ">UPR<");
  simple =
      with(simple, "<P_9A>100.00</P_9A><P_11>100.00</P_11><P_12>23</P_12>",
           "<P_11A>54.00</P_11A><P_12>0 WDT</P_12></FaWiersz><FaWiersz><NrWierszaFa>2</NrWierszaFa>"
           "<P_7>Serwis</P_7><P_11A>46.00</P_11A><P_12>np II</P_12>");
  ASSERT_EQ(XmllintFa3(simple, out), "");
  ASSERT_EQ(Read(simple, &doc).rfind("refused", 0), std::string::npos) << Read(simple);
  EXPECT_EQ(doc.netZero, CAmount::FromParts(54, 0));
  EXPECT_EQ(doc.zeroRateKind, 1);
  EXPECT_EQ(doc.netNotSubject, CAmount::FromParts(46, 0));
  EXPECT_TRUE(doc.vatFlags & vatflag::kArt100);

  // An attachment's blocks and rows repeat as the schema lets them.
  const std::string attached = with(base, "</Fa>",
                                    "</Fa><Zalacznik><BlokDanych><MetaDane><ZKlucz>a</"
                                    "ZKlucz><ZWartosc>1</ZWartosc></MetaDane><MetaDane>"
                                    "<ZKlucz>b</ZKlucz><ZWartosc>2</ZWartosc></MetaDane></"
                                    "BlokDanych><BlokDanych><MetaDane><ZKlucz>c</ZKlucz>"
                                    "<ZWartosc>3</ZWartosc></MetaDane></BlokDanych></Zalacznik>");
  ASSERT_EQ(XmllintFa3(attached, out), "");
  EXPECT_EQ(Read(attached), Read(base));
  // An element FA (3) has once is refused when given twice.
  EXPECT_EQ(Read(with(base, "<GV>2</GV>", "<GV>2</GV><GV>2</GV>")),
            "refused: powtórzony element GV \"2\"");
}

// The page of an FA (3) invoice is the ministry's style sheet in the
// program's frame: nothing is fetched for the shared templates it imports.
// An import reaching out of the program's folder is refused.
TEST_F(Fa3, TheInvoicePageIsTheMinistrysStyleSheet) {
  const std::string bin = std::string(KALDER_BINARY_DIR) + "/bin";
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR", bin);
  std::string page;
  const auto old = platform::win::SetShellHandler(
      [&](const std::string&, const std::string& file, const std::string&, const std::string&) {
        page = kalder::testing::ReadFile(file);
        return platform::win::kShellOk;
      });
  ClipInvoice doc = Of2026(Invoice({Line("Usługa księgowa", 1, 1000, 0, 0)}));
  ShowKsefInvoiceAsHtml(Write(doc));
  EXPECT_TRUE(messages.empty()) << LastMessage();
  EXPECT_NE(page.find("e-FAKTURA KSeF"), std::string::npos) << page;
  EXPECT_NE(page.find("Faktura podstawowa"), std::string::npos);
  EXPECT_NE(page.find("12/2026"), std::string::npos);
  EXPECT_NE(page.find("Usługa księgowa"), std::string::npos);
  EXPECT_NE(page.find("Odbiorca S.A."), std::string::npos);

  kalder::testing::TempDir folder;
  const std::string inner = folder.file("program");
  std::filesystem::create_directory(inner);
  kalder::testing::WriteFile(
      folder.file("outside.xsl"),
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\">secret</xsl:template></xsl:stylesheet>");
  kalder::testing::WriteFile(
      inner + "/FA9.xsl",
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:import href=\"../outside.xsl\"/></xsl:stylesheet>");
  kalder::testing::ScopedEnv elsewhere("KALDER_PROGRAM_DIR", inner);
  page.clear();
  messages.clear();
  ShowXmlAsHtml("<Faktura/>", "FA9");
  platform::win::SetShellHandler(old);
  EXPECT_EQ(page, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Nie udało się wczytać pliku ", 0), 0u) << messages[0];
}

}  // namespace fa3_test
