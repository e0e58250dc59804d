/*
 * Feeds KSeF invoice XML to the reader and compares the register record, the payments and the
 * reported problems with figures worked out by hand. The documents come from the writer or from
 * fixture files, mostly altered by one text replacement, so a case differs from a readable invoice
 * in a known spot. Options built by Purchase() carry the firm, the register month and the mode to
 * ReadKsefInvoiceXml. In interactive mode problems arrive in the messages of the test base and
 * questions take their reply from answers; in batch they go to the ImportResult that the options
 * point to. Messages pile up between reads, so a test that counts them clears them first.
 */
#include "ksef/fa/fareader.h"
#include "ksef/fa/fawriter.h"
#include "ksef/testing/fakeksef.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"
#include "base/xml/xmldom.h"

#include <functional>
#include <set>

namespace fareader_test {

using namespace fa_test;
using kalder::testing::ValidateFaDocument;

// The name is relative to the test data folder that the build passes in, and the bytes are
// returned as they stand. The pieces given to With() must therefore match the file exactly, spaces
// and attribute order included.
std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

// A purchase by the firm of the tests (NIP 5260250274) registered in June 2023.
KsefReadOptions Purchase() {
  // The interactive flag is left at its default, and tests that check messages right after calling
  // this rely on that default showing them. A test of batch mode has to clear the flag and set
  // result itself.
  KsefReadOptions o;
  o.bookKind = 4;
  // The NIP is passed with hyphens here, while other tests set bare digits, so both spellings go
  // through the reader.
  o.firmNip = "526-025-02-74";
  // Year and month name the register month. An invoice of another month raises a question or a
  // result code, which is why tests on invoices of March 2024 change these two before reading.
  o.year = 2023;
  o.month = 6;
  // Direction 1 does not settle the side by itself: the round trip below comes out as a sale with
  // it, the FA (1) purchase as a purchase.
  o.direction = 1;
  return o;
}

// Replaces the first occurrence of a piece of text.
std::string With(std::string xml, const std::string& from, const std::string& to) {
  // When the piece is not found the document comes back unchanged and nothing is reported here, so
  // a refusal case would then fail by being read. With a piece that occurs more than once, the
  // first place in the document decides what is altered.
  const std::size_t at = xml.find(from);
  return at == std::string::npos ? xml : xml.replace(at, from.size(), to);
}

// What a refused invoice shows interactively, and the batch result's code
// and text (no message then).
struct Refusal {
  std::string message;
  std::string batchText;
  int batchCode = 0;
};

// One call covers both modes, so a case states its expected wording for the screen and for the
// import log side by side.
class FaReader : public KsefTest {
 protected:
  // Reads xml interactively and in batch; both must refuse.
  Refusal ReadRefused(const std::string& xml, KsefReadOptions o) {
    // The options are a copy, so switching the mode and pointing result at a local variable does
    // not reach the caller. The checks here do not stop the test: the Refusal is returned even
    // after a failure, and the caller still compares the texts.
    Refusal out;
    DocRecord doc;
    std::vector<DocPayment> payments;
    messages.clear();
    o.interactive = true;
    EXPECT_FALSE(ReadKsefInvoiceXml(xml, o, doc, payments));
    out.message = LastMessage();
    // Without this the message of the interactive pass would still be there and the check that
    // batch mode stays silent would fail.
    messages.clear();
    ImportResult result;
    o.interactive = false;
    // The reader writes through this pointer, so result has to live until the call returns; its
    // text and code are copied out afterwards.
    o.result = &result;
    EXPECT_FALSE(ReadKsefInvoiceXml(xml, o, doc, payments));
    EXPECT_TRUE(messages.empty()) << LastMessage();
    out.batchText = result.text;
    out.batchCode = result.code;
    return out;
  }
};

TEST_F(FaReader, AnInvoiceWrittenAndReadBackIsTheSameSale) {
  // The second part of a price is in ten-thousandths, so 12, 5000 is 12.50 and ten pieces make
  // 125.00. With 230.00 and 10.00 of VAT the lines give 1000 + 230 + 125 + 10 + 600 + 40 =
  // 2005.00, the gross checked below.
  ClipInvoice vat = Invoice({Line("Usługa", 1, 1000, 0, 0), Line("Segregator", 10, 12, 5000, 1),
                             Line("Szkolenie", 2, 300, 0, 3), Line("Przewóz", 1, 40, 0, 9)});
  // The mark must be set before writing: it has to travel through the XML and come back as the
  // kArt100 flag of the record.
  vat.lines[3].art100 = 1;
  const std::string xml = WriteKsefInvoiceXml(vat, 7, Seller(), 255);
  ASSERT_FALSE(xml.empty());
  KsefReadOptions o = Purchase();
  // The written invoice is of March 2024; with the June 2023 of Purchase() the reader would ask
  // about the month instead of simply reading.
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments)) << LastMessage();
  EXPECT_TRUE(doc.IsSale());
  EXPECT_EQ(doc.nip, "7740001454");
  EXPECT_EQ(doc.GetContractorName(), "Odbiorca S.A.");
  EXPECT_EQ(doc.GetNumber(), "12/2024");
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(1000, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(230, 0));
  EXPECT_EQ(doc.netReduced, CAmount::FromParts(125, 0));
  EXPECT_EQ(doc.vatReduced, CAmount::FromParts(10, 0));
  EXPECT_EQ(doc.netExempt, CAmount::FromParts(600, 0));
  EXPECT_EQ(doc.netNotSubject, CAmount::FromParts(40, 0));
  EXPECT_TRUE(doc.vatFlags & vatflag::kArt100);
  // The three dates differ, so a reader that mixed up the fields would fail here. InvDate is the
  // issue date and AgeDate the due date.
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 3, 4));
  EXPECT_EQ(doc.InvDate, MakePackedDate(2024, 3, 5));
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2024, 3, 19));
  EXPECT_EQ(doc.GrossTotal(), CAmount::FromParts(2005, 0));
  // The sale keeps an empty description although it has four lines, while the one-line purchase
  // tested further down gets the name of its line.
  EXPECT_EQ(doc.description, "");
}

TEST_F(FaReader, AnFa1PurchaseIsReadWithItsNamesAndPayments) {
  const std::string xml = Fixture("fa1_purchase.xml");
  // The fixture is checked against the schema first, so a failure after this points to the reader
  // and not to the test data.
  ASSERT_TRUE(ValidateFaDocument(xml));
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, Purchase(), doc, payments)) << LastMessage();
  EXPECT_FALSE(doc.IsSale());
  EXPECT_EQ(doc.group, 4);
  EXPECT_EQ(doc.nip, "7740001454");
  EXPECT_EQ(doc.GetContractorName(), "Hurtownia Papieru Sp. z o.o.");
  EXPECT_EQ(doc.GetContractorAddress(), "09-400 Płock, Długa 5 m.3");
  // GTU is held as bits, here the single value 32; comparing the whole field also shows that no
  // other bit is set.
  EXPECT_EQ(doc.GTU, 1 << 5);
  EXPECT_EQ(doc.jpkDocType, 1);  // cash method of the seller
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2023, 6, 19));
  EXPECT_EQ(doc.receiptDate, MakePackedDate(2023, 6, 5));
  // This must stop the test when it fails, because the next lines index the second payment.
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[1].amount, CAmount::FromParts(200, 0));
  EXPECT_EQ(payments[1].date, MakePackedDate(2023, 6, 20));
  // The net amount goes to the book of a VAT payer.
  EXPECT_EQ(doc.bookAmount, CAmount::FromParts(250, 0));
  // The firm as buyer of its own goods: read with direction 2 it is a sale.
  KsefReadOptions sale = Purchase();
  sale.direction = 2;
  // The record and the payments still hold the purchase from the first read. The changed
  // contractor name shows that the reader fills them anew for the other side of the same document.
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, sale, doc, payments));
  EXPECT_EQ(doc.GetContractorName(), "JanKowalski");
}

// FA(1) has no margin sum: its margin invoice gives the gross in P_15 alone,
// where FA(2) gives it in P_13_11 too. The same invoice in both reads alike.
TEST_F(FaReader, AMarginInvoiceReadsAlikeInFa1AndFa2) {
  const struct {
    const char* what;
    int direction;  // 1: the seller's NIP is the firm's, a sale; 0 a purchase
    // Both rows add up to the same gross of 1230.00. For the seller it is split at 23 %, 1230 /
    // 1.23 = 1000 net and 230 VAT; for the buyer the whole sum is not subject to VAT, as there is
    // no VAT to deduct.
    CAmount net, vat, notSubject;
  } cases[] = {
      {"sale", 1, CAmount::FromParts(1000, 0), CAmount::FromParts(230, 0), CAmount()},
      {"purchase", 0, CAmount(), CAmount(), CAmount::FromParts(1230, 0)},
  };
  for (const auto& c : cases) {
    // Both files are held to one set of expectations, which is how the two structures are shown to
    // read alike.
    for (const char* file : {"fa1_margin.xml", "fa2_margin.xml"}) {
      SCOPED_TRACE(std::string(c.what) + " " + file);
      const std::string xml = Fixture(file);
      ASSERT_TRUE(ValidateFaDocument(xml));
      KsefReadOptions o = Purchase();
      o.direction = c.direction;
      DocRecord doc;
      std::vector<DocPayment> payments;
      ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments)) << LastMessage();
      EXPECT_EQ(doc.IsSale(), c.direction == 1);
      // Both margin marks are masked in and one is expected, so this also fails if kMR_T is set.
      // Other bits of proc are left out of the comparison.
      EXPECT_EQ(doc.proc & (procmark::kMR_T | procmark::kMR_UZ), procmark::kMR_UZ);
      EXPECT_EQ(doc.netBasic, c.net);
      EXPECT_EQ(doc.vatBasic, c.vat);
      EXPECT_EQ(doc.netNotSubject, c.notSubject);
      EXPECT_EQ(doc.GrossTotal(), CAmount::FromParts(1230, 0));
      // Although the FA (1) file has no margin sum, taking the gross from P_15 must not raise a
      // warning.
      EXPECT_TRUE(messages.empty()) << LastMessage();
    }
  }
}

TEST_F(FaReader, AddressesOfFa2ComeInOneLine) {
  struct Case {
    const char* country;
    const char* l1;
    const char* l2;
    const char* line;
  };
  // A second line that starts with a postcode goes first, followed by a comma. One without it,
  // such as "Warszawa" or the too short "00-00", is appended after a space. A country other than
  // PL puts its code in front.
  for (const Case& c : {Case{"PL", "ul. Prosta 1", "00-001 Warszawa", "00-001 Warszawa, ul. Prosta 1"},
                        Case{"DE", "Hauptstraße 1", "10-115 Berlin", "DE, 10-115 Berlin, Hauptstraße 1"},
                        Case{"PL", "ul. Prosta 1", "Warszawa", "ul. Prosta 1 Warszawa"},
                        Case{"PL", "ul. Prosta 1", "", "ul. Prosta 1"},
                        Case{"PL", "ul. Prosta 1", "00-00", "ul. Prosta 1 00-00"}}) {
    std::string xml = Fixture("fa2_simple.xml");
    std::string address = std::string("<KodKraju>") + c.country + "</KodKraju><AdresL1>" + c.l1 + "</AdresL1>";
    // For an empty second line the element is left out altogether, so that case tests an absent
    // AdresL2 and not an empty one.
    if (*c.l2) address += std::string("<AdresL2>") + c.l2 + "</AdresL2>";
    xml = With(xml, "<KodKraju>PL</KodKraju><AdresL1>ul. Prosta 1 m.2</AdresL1><AdresL2>00-001 Warszawa</AdresL2>",
               address);
    KsefReadOptions o = Purchase();
    // The firm becomes the other party of the fixture, which makes the party whose address was
    // just replaced the contractor that the record describes.
    o.firmNip = "7740001454";
    o.year = 2024;
    o.month = 3;
    DocRecord doc;
    std::vector<DocPayment> payments;
    ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
    EXPECT_EQ(doc.GetContractorAddress(), c.line) << c.l2;
  }
}

TEST_F(FaReader, PurchasesAndKindsMoveTheirAmounts) {
  KsefReadOptions o = Purchase();
  o.firmNip = "7740001454";
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  // Reverse charge: the not-subject amount becomes the basic rate's.
  std::string xml = With(Fixture("fa2_simple.xml"), "<P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1>",
                         "<P_13_10>1000.00</P_13_10>");
  // P_18 marks the reverse charge. The document then states 1000.00 in P_13_10 and no VAT, so the
  // 230.00 expected below is worked out by the reader at 23 %. P_15 stays at 123.00, and the
  // invoice is read all the same.
  xml = With(xml, "<P_18>2</P_18>", "<P_18>1</P_18>");
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(1000, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(230, 0));
  EXPECT_EQ(doc.netNotSubject, CAmount());
  // An advance is kept out of the book; a VAT invoice gets its totals.
  ASSERT_TRUE(ReadKsefInvoiceXml(With(Fixture("fa2_simple.xml"), ">VAT<", ">KOR_ZAL<"), o, doc, payments));
  EXPECT_EQ(doc.inBook, 0);
  // The previous read left inBook at 0 in the same record, so the 1 expected here also shows that
  // the reader sets the mark again.
  ASSERT_TRUE(ReadKsefInvoiceXml(Fixture("fa2_simple.xml"), o, doc, payments));
  EXPECT_EQ(doc.inBook, 1);
  EXPECT_EQ(doc.bookAmount, CAmount::FromParts(100, 0));
  EXPECT_EQ(doc.description, "Usługa księgowa");
}

TEST_F(FaReader, ForeignRatesAndPaymentsAreChecked) {
  std::string xml = With(Fixture("fa2_simple.xml"), "<KodWaluty>PLN</KodWaluty>", "<KodWaluty>EUR</KodWaluty>");
  // The rate stands in the lines: the first gets 4.3000 and an added second one 4.3100. The added
  // line has a value of 0, so the sums of the invoice remain as they were.
  xml = With(xml, "<P_12>23</P_12></FaWiersz>",
             "<P_12>23</P_12><KursWaluty>4.3000</KursWaluty></FaWiersz><FaWiersz><NrWierszaFa>2</NrWierszaFa>"
             "<P_7>B</P_7><P_11>0</P_11><KursWaluty>4.3100</KursWaluty></FaWiersz>");
  KsefReadOptions o = Purchase();
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  // A rate is stored as its digits times ten plus the number of decimals: 4.3000 is 43000 with 4
  // decimals, giving 430004. The 1.0 taken further down is 1 with no decimals, giving 10.
  EXPECT_EQ(doc.xrate, 43000 * 10 + 4);  // 4.3000
  // The whole list is compared, so a second message, or the same one shown twice, would fail too.
  EXPECT_EQ(messages,
            std::vector<std::string>{
                "W fakturze jest kilka różnych kursów walut. Przyjęto pierwszy. Sprawdź czy jest właściwy."});
  // Batch: the first problem is the import's error.
  ImportResult result;
  o.interactive = false;
  o.result = &result;
  messages.clear();
  ASSERT_TRUE(ReadKsefInvoiceXml(With(Fixture("fa2_simple.xml"), ">PLN<", ">EUR<"), o, doc, payments));
  // Code 12 does not mean a refusal by itself: here the call returned true and the record is
  // filled, with the rate taken as 1.0. The return value tells whether the invoice was read.
  EXPECT_EQ(result.code, 12);
  EXPECT_EQ(result.text, "brak kursu waluty (przyjmujemy 1.0)");
  EXPECT_EQ(doc.xrate, 10);
  EXPECT_TRUE(messages.empty());
}

TEST_F(FaReader, PaymentsPastTwoHundredFiftySixAreDroppedAndTold) {
  std::string partial = "<ZnacznikZaplatyCzesciowej>1</ZnacznikZaplatyCzesciowej>";
  // 300 payments are 44 above the 256 that are kept; the surplus is dropped with a warning and the
  // invoice is still accepted.
  for (int i = 0; i < 300; ++i)
    partial += "<ZaplataCzesciowa><KwotaZaplatyCzesciowej>1.00</KwotaZaplatyCzesciowej>"
               "<DataZaplatyCzesciowej>2024-03-06</DataZaplatyCzesciowej></ZaplataCzesciowa>";
  // More than the schema allows: a hostile or broken document.
  const std::string xml = With(Fixture("fa2_simple.xml"), "<Platnosc>", "<Platnosc>" + partial);
  KsefReadOptions o = Purchase();
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(payments.size(), 256u);
  EXPECT_EQ(LastMessage(), "W fakturze jest więcej niż 256 płatności. Wczytano pierwsze 256.");
  ImportResult result;
  o.interactive = false;
  o.result = &result;
  // In batch the same document is also read and not refused, and the dropped payments show up as
  // code 12 in the result.
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(result.code, 12);
}

TEST_F(FaReader, UnreadableAndUnknownDocumentsAreRefusedByWhatTheySay) {
  const std::string simple = Fixture("fa2_simple.xml");
  // The 11 is the length of the closing tag, so the cut piece runs from the opening tag through
  // the end of the closing one. It can then be taken out whole or put back elsewhere.
  const std::string head = simple.substr(
      simple.find("<Naglowek>"), simple.find("</Naglowek>") + 11 - simple.find("<Naglowek>"));
  const std::string noHeader = With(simple, head, "");
  // The header is complete but follows Fa. It must be refused just like an absent one, so the
  // reader may not accept a header from any place in the document.
  const std::string lateHeader = With(noHeader, "</Fa>", "</Fa>" + head);
  const std::string fa2Ns = "http://crd.gov.pl/wzor/2023/06/29/12648/";
  const std::string fa1Ns = "http://crd.gov.pl/wzor/2021/11/29/11089/";
  const std::string rrNs = "http://crd.gov.pl/wzor/2026/03/06/14189/";
  // A form of another code in another namespace, and one that copies FA(1)'s
  // variant, version and namespace but is still FA_RR.
  const std::string rr = With(
      With(With(With(simple, fa2Ns, rrNs), "FA (2)", "FA_RR (1)"), "1-0E\">FA<", "1-1E\">FA_RR<"),
      ">2</WariantFormularza>", ">1</WariantFormularza>");
  // The kodSystemowy attribute still says FA (2) here, yet the expected text names FA_RR(1). The
  // name in the refusal therefore comes from the content of the form code and the variant, not
  // from that attribute.
  const std::string rrAsFa1 = With(With(With(simple, fa2Ns, fa1Ns), ">FA<", ">FA_RR<"),
                                   ">2</WariantFormularza>", ">1</WariantFormularza>");
  const std::string unsupported = "Ta wersja programu nie obsługuje ";
  const struct Case {
    const char* what;
    std::string xml;
    std::string message;
    // The batch text is cut at 64 characters, counting ł as one. For FA(3) the words, form and
    // version take 27, which leaves 37 for the namespace, so it ends in the middle of a number. A
    // shorter namespace is kept whole.
    std::string batchText;
  } cases[] = {
      {"cut off", "<Faktura><Naglowek>", "Błąd odczytu faktury", "Błąd odczytu faktury"},
      {"entity", "<!DOCTYPE Faktura [<!ENTITY a \"x\">]><Faktura>&a;</Faktura>",
       "Błąd odczytu faktury", "Błąd odczytu faktury"},
      {"no Faktura", "<Inny/>", "Błąd odczytu faktury", "Błąd odczytu faktury"},
      {"invalid UTF-8", With(simple, "Odbiorca S.A.", "Odbiorca \xC5 S.A."), "Błąd odczytu faktury",
       "Błąd odczytu faktury"},
      {"no header", noHeader, "Błąd odczytu faktury", "Błąd odczytu faktury"},
      {"late header", lateHeader, "Błąd odczytu faktury", "Błąd odczytu faktury"},
      {"FA(3)",
       With(With(simple, ">2</WariantFormularza>", ">3</WariantFormularza>"), "FA (2)", "FA (3)"),
       unsupported + "FA(3) v1-0E\nPrzestrzeń nazw: " + fa2Ns,
       "nieobsługiwany FA(3) v1-0E http://crd.gov.pl/wzor/2023/06/29/126"},
      {"no version", With(simple, "wersjaSchemy=\"1-0E\"", ""),
       unsupported + "FA(2)\nPrzestrzeń nazw: " + fa2Ns, "nieobsługiwany FA(2) " + fa2Ns},
      {"FA_RR", rr, unsupported + "FA_RR(1) v1-1E\nPrzestrzeń nazw: " + rrNs,
       "nieobsługiwany FA_RR(1) v1-1E http://crd.gov.pl/wzor/2026/03/06/"},
      {"FA_RR in FA(1)'s clothes", rrAsFa1,
       unsupported + "FA_RR(1) v1-0E\nPrzestrzeń nazw: " + fa1Ns,
       "nieobsługiwany FA_RR(1) v1-0E http://crd.gov.pl/wzor/2021/11/29/"},
      {"foreign namespace", With(simple, fa2Ns, "urn:obca"),
       unsupported + "FA(2) v1-0E\nPrzestrzeń nazw: urn:obca",
       "nieobsługiwany FA(2) v1-0E urn:obca"},
      {"FA(1)'s namespace", With(simple, fa2Ns, fa1Ns),
       unsupported + "FA(2) v1-0E\nPrzestrzeń nazw: " + fa1Ns,
       "nieobsługiwany FA(2) v1-0E http://crd.gov.pl/wzor/2021/11/29/110"},
      {"no namespace", With(simple, " xmlns=\"" + fa2Ns + "\"", ""),
       unsupported + "FA(2) v1-0E\nPrzestrzeń nazw: bez przestrzeni nazw",
       "nieobsługiwany FA(2) v1-0E bez przestrzeni nazw"},
  };
  // The import result keeps 64 bytes of its text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The options still say June 2023 though the fixture is of March 2024. The expected message is
    // about the form, so an unsupported document has to be refused before its month is looked at.
    const Refusal r = ReadRefused(c.xml, Purchase());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.batchCode, 12);
    EXPECT_EQ(r.batchText, c.batchText);
  }
}

TEST_F(FaReader, AmountsDatesAndRatesAreReadWholeOrTheInvoiceIsRefusedNamingThem) {
  const std::string simple = Fixture("fa2_simple.xml");
  // A rate that is absent is only warned about and taken as 1.0, as tested above; one that is
  // present but malformed refuses the invoice.
  const std::string eur = With(With(simple, ">PLN<", ">EUR<"), "<P_12>23</P_12>",
                               "<P_12>23</P_12><KursWaluty>4,30</KursWaluty>");
  // In the case of the sum, 900000000000000.00 in P_13_1 is still accepted. The same amount in
  // P_13_5 takes the total out of range, so the refusal names the field at which the sum failed
  // and uses other words than for a malformed amount.
  const struct Case {
    const char* what;
    std::string xml;
    std::string refused;  // what the refusal names
  } cases[] = {
      {"grouped", With(simple, ">100.00</P_13_1>", ">1 000.00</P_13_1>"),
       "niepoprawna kwota P_13_1 \"1 000.00\""},
      {"decimal comma", With(simple, ">23.00</P_14_1>", ">12,50</P_14_1>"),
       "niepoprawna kwota P_14_1 \"12,50\""},
      {"exponent", With(simple, ">123.00</P_15>", ">1e400</P_15>"),
       "niepoprawna kwota P_15 \"1e400\""},
      {"beyond the field", With(simple, ">100.00</P_13_1>", ">99999999999999999999.00</P_13_1>"),
       "niepoprawna kwota P_13_1 \"99999999999999999999.00\""},
      {"empty", With(simple, ">123.00</P_15>", "></P_15>"), "niepoprawna kwota P_15 \"\""},
      {"a sum beyond the field",
       With(With(simple, ">100.00</P_13_1>", ">900000000000000.00</P_13_1>"), "<P_15>",
            "<P_13_5>900000000000000.00</P_13_5><P_15>"),
       "kwota poza zakresem P_13_5 \"900000000000000.00\""},
      {"30 February", With(simple, ">2024-03-05</P_1>", ">2024-02-30</P_1>"),
       "niepoprawna data P_1 \"2024-02-30\""},
      {"no day", With(simple, ">2024-03-05</P_1>", ">0000-00-00</P_1>"),
       "niepoprawna data P_1 \"0000-00-00\""},
      {"no issue date", With(simple, "<P_1>2024-03-05</P_1>", ""), "brak daty wystawienia P_1"},
      {"short due date", With(simple, ">2024-03-12</Termin>", ">2024-3-12</Termin>"),
       "niepoprawna data Termin \"2024-3-12\""},
      {"unknown GTU", With(simple, "<P_12>23</P_12>", "<P_12>23</P_12><GTU>GTU_99</GTU>"),
       "niepoprawna wartość GTU \"GTU_99\""},
      {"rate with a comma", eur, "niepoprawny kurs KursWaluty \"4,30\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KsefReadOptions o = Purchase();
    o.firmNip = "7740001454";
    o.year = 2024;
    o.month = 3;
    const Refusal r = ReadRefused(c.xml, o);
    // The number is already known when a field fails, so the message can name the invoice. The
    // documents refused for their form or header get no such heading.
    EXPECT_EQ(r.message, "Błąd odczytu faktury 12/2024:\n" + c.refused);
    EXPECT_EQ(r.batchCode, 12);
    // These texts fit into the import result uncut, so the batch text equals the second line of
    // the message.
    EXPECT_EQ(r.batchText, c.refused);
  }
}

// What the schema has once is given once, in the invoice's namespace, and a
// value is text alone; amounts (TKwotowy) have at most two decimals, zones
// run to 14:00, choices and kinds are the schema's. The first cases are the
// valid invoice and values it may hold.
TEST_F(FaReader, RepeatedForeignAndMixedElementsAndValuesOffTheirTypesAreRefusedNamingThem) {
  const std::string simple = Fixture("fa2_simple.xml");
  const std::string net = "<P_13_1>100.00</P_13_1>";
  // For a repeated element the refusal quotes the later value, 50.00 after 100.00, and for an
  // element of another namespace it quotes the namespace in place of the value.
  const struct Case {
    std::string xml;
    std::string refused;  // empty: read, with this net
    // Applies to the readable cases that give no amount of their own. The fraction is in
    // ten-thousandths, so 100, 1000 in the second case means 100.10.
    CAmount read = CAmount::FromParts(100, 0);
  } cases[] = {
      {simple, ""},
      {With(simple, net, "<P_13_1>100.10</P_13_1>"), "", CAmount::FromParts(100, 1000)},
      {With(simple, ">2024-03-05</P_1>", ">2024-03-05+14:00</P_1>"), ""},
      {With(simple, ">2024-03-05</P_1>", ">2024-03-05-14:00</P_1>"), ""},
      {With(simple, net, net + "<P_13_1>50.00</P_13_1>"), "powtórzony element P_13_1 \"50.00\""},
      {With(simple, "<P_1>2024-03-05</P_1>", "<P_1>2024-03-05</P_1><P_1>2024-03-06</P_1>"),
       "powtórzony element P_1 \"2024-03-06\""},
      {With(simple, net, "<P_13_1 xmlns=\"urn:x-other\">77.00</P_13_1>"),
       "element z innej przestrzeni nazw P_13_1 \"urn:x-other\""},
      {With(simple, net, "<o:P_13_1 xmlns:o=\"urn:x-other\">77.00</o:P_13_1>" + net),
       "element z innej przestrzeni nazw P_13_1 \"urn:x-other\""},
      {With(simple, net, "<P_13_1>100.00<x/></P_13_1>"), "wartość z elementem x P_13_1 \"100.00\""},
      {With(simple, net, "<P_13_1>100.005</P_13_1>"), "niepoprawna kwota P_13_1 \"100.005\""},
      {With(simple, ">2024-03-05</P_1>", ">2024-03-05+14:59</P_1>"), "niepoprawna data P_1 \"2024-03-05+14:59\""},
      {With(simple, ">2024-03-05</P_1>", ">2024-03-05+14:30</P_1>"), "niepoprawna data P_1 \"2024-03-05+14:30\""},
      {With(simple, ">VAT</RodzajFaktury>", ">vat</RodzajFaktury>"), "niepoprawna wartość RodzajFaktury \"vat\""},
      {With(simple, "<P_16>2</P_16>", "<P_16>3</P_16>"), "niepoprawna wartość P_16 \"3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    KsefReadOptions o = Purchase();
    o.firmNip = "7740001454";
    o.year = 2024;
    o.month = 3;
    if (c.refused.empty()) {
      DocRecord doc;
      std::vector<DocPayment> payments;
      ASSERT_TRUE(ReadKsefInvoiceXml(c.xml, o, doc, payments)) << LastMessage();
      EXPECT_EQ(doc.netBasic, c.read);
      // A readable case ends here, since ReadRefused would fail on it.
      continue;
    }
    const Refusal r = ReadRefused(c.xml, o);
    EXPECT_EQ(r.message, "Błąd odczytu faktury 12/2024:\n" + c.refused);
    EXPECT_EQ(r.batchCode, 12);
    EXPECT_EQ(r.batchText, c.refused);
  }
}

// The elements let stand twice are those of maxOccurs above 1 in each schema.
TEST_F(FaReader, TheRepeatableElementsAreThoseOfTheSchemas) {
  // The index counts from 0, so 0 stands for FA (1) and 2 for FA (3); the file name below adds one
  // for that reason.
  for (const std::uint8_t index : {0, 1, 2}) {
    XmlDomDocument dom;
    ASSERT_TRUE(dom.Load(std::string(KALDER_SCHEMAS_DIR) + "/ksef/schemat_FA(" +
                         std::to_string(index + 1) + ")_v1-0E.xsd"));
    // The set sorts the names and drops repeats, so the list returned by FaRepeatableElements must
    // be sorted by bytes and free of duplicates for the comparison below to hold.
    std::set<std::string> names;
    // The function calls itself, which a lambda held in auto could not do by its own name; it sees
    // itself and the set by reference.
    std::function<void(const XmlElemRef&)> walk = [&](const XmlElemRef& e) {
      for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling()) {
        // In XML Schema an absent maxOccurs means 1, so an empty value is passed over like "1",
        // while "unbounded" or a larger number counts as repeatable.
        const std::string most = c.GetAttribute("maxOccurs");
        if (c.GetName() == "element" && !most.empty() && most != "1") names.insert(c.GetAttribute("name"));
        // A group that repeats would let every element in it repeat.
        if ((c.GetName() == "sequence" || c.GetName() == "choice") && !most.empty() && most != "1")
          ADD_FAILURE() << "a repeating group";
        walk(c);
      }
    };
    walk(XmlFromDomNode(dom.DocumentElement(), true));
    const std::vector<std::string>& ours = FaRepeatableElements(index);
    // The index is a std::uint8_t and would be printed as a character without the cast.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), ours) << int(index);
  }
}

TEST_F(FaReader, ASimplifiedInvoiceWithItsTotalOnlyIsSplitByItsLinesRates) {
  // FA(2) lets a simplified invoice give P_15 alone.
  const std::string simple =
      With(With(Fixture("fa2_simple.xml"), "<P_13_1>100.00</P_13_1><P_14_1>23.00</P_14_1>", ""),
           ">VAT<", ">UPR<");
  ASSERT_TRUE(ValidateFaDocument(simple));
  KsefReadOptions o = Purchase();
  o.firmNip = "7740001454";
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  // The total of 123.00 is all the document gives, and its one line has the rate of 23 %, so the
  // reader gets 123 / 1.23 = 100.00 net and 23.00 VAT.
  ASSERT_TRUE(ReadKsefInvoiceXml(simple, o, doc, payments)) << LastMessage();
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(100, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(23, 0));
  EXPECT_EQ(doc.GrossTotal(), CAmount::FromParts(123, 0));
  EXPECT_EQ(doc.bookAmount, CAmount::FromParts(100, 0));
  EXPECT_TRUE(messages.empty()) << LastMessage();

  // Several rates: the lines' gross values say what each rate takes.
  const std::string line =
      "<FaWiersz><NrWierszaFa>1</NrWierszaFa><P_7>Usługa księgowa</P_7><P_8A>szt.</P_8A>"
      "<P_8B>1</P_8B><P_9A>100.00</P_9A><P_11>100.00</P_11><P_12>23</P_12></FaWiersz>";
  // The line replaced has to match the fixture byte for byte; the rest of the simplified invoice,
  // its total included, is kept.
  auto lines = [&](const std::string& replacement) { return With(simple, line, replacement); };
  // The gross values add up to the total, 123 + 54 + 10 = 187.00, and are split by rate: 123 at 23
  // % into 100 + 23, 54 at 8 % into 50 + 4, and 10 exempt. P_15 must be changed together with the
  // lines for the split to be accepted.
  const std::string twoRates =
      With(lines("<FaWiersz><NrWierszaFa>1</NrWierszaFa><P_7>A</P_7><P_11A>123.00</P_11A>"
                 "<P_12>23</P_12></FaWiersz><FaWiersz><NrWierszaFa>2</NrWierszaFa><P_7>B</P_7>"
                 "<P_11A>54.00</P_11A><P_12>8</P_12></FaWiersz><FaWiersz><NrWierszaFa>3"
                 "</NrWierszaFa><P_7>C</P_7><P_11A>10.00</P_11A><P_12>zw</P_12></FaWiersz>"),
           ">123.00</P_15>", ">187.00</P_15>");
  ASSERT_TRUE(ValidateFaDocument(twoRates));
  ASSERT_TRUE(ReadKsefInvoiceXml(twoRates, o, doc, payments)) << LastMessage();
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(100, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(23, 0));
  EXPECT_EQ(doc.netReduced, CAmount::FromParts(50, 0));
  EXPECT_EQ(doc.vatReduced, CAmount::FromParts(4, 0));
  EXPECT_EQ(doc.netExempt, CAmount::FromParts(10, 0));

  // Where the rates cannot tell, the invoice is refused by its number.
  const struct Case {
    const char* what;
    // The split needs lines, a known rate on them and, with several rates, gross values that add
    // up to P_15. The cases break one of these at a time; for example 187.00 of lines against a
    // total of 190.00 is refused and not spread over the rates.
    std::string xml;
  } cases[] = {
      {"a line without a rate", With(simple, "<P_12>23</P_12>", "")},
      {"two rates without gross values",
       lines(line + "<FaWiersz><NrWierszaFa>2</NrWierszaFa><P_7>B</P_7><P_11>10.00</P_11><P_12>8</"
                    "P_12></FaWiersz>")},
      {"gross values not adding up", With(twoRates, ">187.00</P_15>", ">190.00</P_15>")},
      {"a rate of no slot of the scale", With(simple, "<P_12>23</P_12>", "<P_12>7</P_12>")},
      {"no lines", lines("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Refusal r = ReadRefused(c.xml, o);
    EXPECT_EQ(r.message,
              "Faktura 12/2024 ma tylko kwotę należności ogółem (P_15), a stawki VAT jej pozycji "
              "nie pozwalają "
              "wyliczyć z niej kwot netto i VAT.");
    EXPECT_EQ(r.batchCode, 12);
    // The batch text leaves out the invoice number that the message shows.
    EXPECT_EQ(r.batchText, "same P_15: stawki pozycji nie pozwalają wyliczyć netto i VAT");
  }
}

TEST_F(FaReader, AnotherMonthIsAskedOrRecorded) {
  const std::string xml = Fixture("fa2_simple.xml");
  KsefReadOptions o = Purchase();
  o.year = 2024;
  o.month = 4;
  DocRecord doc;
  std::vector<DocPayment> payments;
  // Cancel refuses the invoice: the call returns false and the question is the last message.
  answers = {IDCANCEL};
  EXPECT_FALSE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(LastMessage(),
            "Faktura powinna być zarejestrowana w MAR.2024.\nJeśli ma być rejestrowana w KWI.2024, to "
            "wszystkie daty w dokumencie będą zmienione na " +
                FormatPackedDate(MakePackedDate(2024, 4, 1)) + ".");
  answers = {IDOK};
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  // After OK the dates move to the first day of the register month, not to the same day of it.
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 4, 1));
  ImportResult result;
  o.interactive = false;
  o.result = &result;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  // Batch mode cannot ask, so it reads the invoice with its own dates and reports code 6 with the
  // month the invoice belongs to. The caller has to look at the code to notice that the document
  // falls outside the register month.
  EXPECT_EQ(result.code, 6);
  EXPECT_EQ(result.text, "MAR.2024");
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 3, 5));
  // With this option batch mode acts as if OK had been answered, moving the dates to the first day
  // of the register month.
  o.moveDatesSilently = true;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 4, 1));
}

}  // namespace fareader_test
