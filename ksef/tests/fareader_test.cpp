#include "ksef/fa/fareader.h"
#include "ksef/fa/fawriter.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"

namespace {

using namespace fa_test;
using kalder::testing::ValidateFaDocument;

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

// A purchase by the firm of the tests (NIP 5260250274) registered in June 2023.
KsefReadOptions Purchase() {
  KsefReadOptions o;
  o.bookKind = 4;
  o.firmNip = "526-025-02-74";
  o.year = 2023;
  o.month = 6;
  o.direction = 1;
  return o;
}

// Replaces the first occurrence of a piece of text.
std::string With(std::string xml, const std::string& from, const std::string& to) {
  const std::size_t at = xml.find(from);
  return at == std::string::npos ? xml : xml.replace(at, from.size(), to);
}

using FaReader = KsefTest;

TEST_F(FaReader, AnInvoiceWrittenAndReadBackIsTheSameSale) {
  ClipInvoice vat = Invoice({Line("Usługa", 1, 1000, 0, 0), Line("Segregator", 10, 12, 5000, 1),
                             Line("Szkolenie", 2, 300, 0, 3), Line("Przewóz", 1, 40, 0, 9)});
  vat.lines[3].art100 = 1;
  const std::string xml = WriteKsefInvoiceXml(vat, 7, Seller(), 255);
  ASSERT_FALSE(xml.empty());
  KsefReadOptions o = Purchase();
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
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 3, 4));
  EXPECT_EQ(doc.InvDate, MakePackedDate(2024, 3, 5));
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2024, 3, 19));
  EXPECT_EQ(doc.GrossTotal(), CAmount::FromParts(2005, 0));
  EXPECT_EQ(doc.description, "");
}

TEST_F(FaReader, AnFa1PurchaseIsReadWithItsNamesAndPayments) {
  const std::string xml = Fixture("fa1_purchase.xml");
  ASSERT_TRUE(ValidateFaDocument(xml));
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, Purchase(), doc, payments)) << LastMessage();
  EXPECT_FALSE(doc.IsSale());
  EXPECT_EQ(doc.group, 4);
  EXPECT_EQ(doc.nip, "7740001454");
  EXPECT_EQ(doc.GetContractorName(), "Hurtownia Papieru Sp. z o.o.");
  EXPECT_EQ(doc.GetContractorAddress(), "09-400 Płock, Długa 5 m.3");
  EXPECT_EQ(doc.GTU, 1 << 5);
  EXPECT_EQ(doc.jpkDocType, 1);  // cash method of the seller
  EXPECT_EQ(doc.AgeDate, MakePackedDate(2023, 6, 19));
  EXPECT_EQ(doc.receiptDate, MakePackedDate(2023, 6, 5));
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[1].amount, CAmount::FromParts(200, 0));
  EXPECT_EQ(payments[1].date, MakePackedDate(2023, 6, 20));
  // The net amount goes to the book of a VAT payer.
  EXPECT_EQ(doc.bookAmount, CAmount::FromParts(250, 0));
  // The firm as buyer of its own goods: read with direction 2 it is a sale.
  KsefReadOptions sale = Purchase();
  sale.direction = 2;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, sale, doc, payments));
  EXPECT_EQ(doc.GetContractorName(), "JanKowalski");
}

TEST_F(FaReader, AddressesOfFa2ComeInOneLine) {
  struct Case {
    const char* country;
    const char* l1;
    const char* l2;
    const char* line;
  };
  for (const Case& c : {Case{"PL", "ul. Prosta 1", "00-001 Warszawa", "00-001 Warszawa, ul. Prosta 1"},
                        Case{"DE", "Hauptstraße 1", "10-115 Berlin", "DE, 10-115 Berlin, Hauptstraße 1"},
                        Case{"PL", "ul. Prosta 1", "Warszawa", "ul. Prosta 1 Warszawa"},
                        Case{"PL", "ul. Prosta 1", "", "ul. Prosta 1"},
                        Case{"PL", "ul. Prosta 1", "00-00", "ul. Prosta 1 00-00"}}) {
    std::string xml = Fixture("fa2_simple.xml");
    std::string address = std::string("<KodKraju>") + c.country + "</KodKraju><AdresL1>" + c.l1 + "</AdresL1>";
    if (*c.l2) address += std::string("<AdresL2>") + c.l2 + "</AdresL2>";
    xml = With(xml, "<KodKraju>PL</KodKraju><AdresL1>ul. Prosta 1 m.2</AdresL1><AdresL2>00-001 Warszawa</AdresL2>",
               address);
    KsefReadOptions o = Purchase();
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
  xml = With(xml, "<P_18>2</P_18>", "<P_18>1</P_18>");
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.netBasic, CAmount::FromParts(1000, 0));
  EXPECT_EQ(doc.vatBasic, CAmount::FromParts(230, 0));
  EXPECT_EQ(doc.netNotSubject, CAmount());
  // An advance is kept out of the book; a VAT invoice gets its totals.
  ASSERT_TRUE(ReadKsefInvoiceXml(With(Fixture("fa2_simple.xml"), ">VAT<", ">KOR_ZAL<"), o, doc, payments));
  EXPECT_EQ(doc.inBook, 0);
  ASSERT_TRUE(ReadKsefInvoiceXml(Fixture("fa2_simple.xml"), o, doc, payments));
  EXPECT_EQ(doc.inBook, 1);
  EXPECT_EQ(doc.bookAmount, CAmount::FromParts(100, 0));
  EXPECT_EQ(doc.description, "Usługa księgowa");
}

TEST_F(FaReader, ForeignRatesAndPaymentsAreChecked) {
  std::string xml = With(Fixture("fa2_simple.xml"), "<KodWaluty>PLN</KodWaluty>", "<KodWaluty>EUR</KodWaluty>");
  xml = With(xml, "<P_12>23</P_12></FaWiersz>",
             "<P_12>23</P_12><KursWaluty>4.3000</KursWaluty></FaWiersz><FaWiersz><NrWierszaFa>2</NrWierszaFa>"
             "<P_7>B</P_7><P_11>0</P_11><KursWaluty>4.3100</KursWaluty></FaWiersz>");
  KsefReadOptions o = Purchase();
  o.year = 2024;
  o.month = 3;
  DocRecord doc;
  std::vector<DocPayment> payments;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.xrate, 43000 * 10 + 4);  // 4.3000
  EXPECT_EQ(messages,
            std::vector<std::string>{
                "W fakturze jest kilka różnych kursów walut. Przyjęto pierwszy. Sprawdź czy jest właściwy."});
  // Batch: the first problem is the import's error.
  KsefImportResult result;
  o.interactive = false;
  o.result = &result;
  messages.clear();
  ASSERT_TRUE(ReadKsefInvoiceXml(With(Fixture("fa2_simple.xml"), ">PLN<", ">EUR<"), o, doc, payments));
  EXPECT_EQ(result.code, 12);
  EXPECT_EQ(result.text, "brak kursu waluty (przyjmujemy 1.0)");
  EXPECT_EQ(doc.xrate, 10);
  EXPECT_TRUE(messages.empty());
}

TEST_F(FaReader, PaymentsPastTwoHundredFiftySixAreDroppedAndTold) {
  std::string partial = "<ZnacznikZaplatyCzesciowej>1</ZnacznikZaplatyCzesciowej>";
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
  KsefImportResult result;
  o.interactive = false;
  o.result = &result;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(result.code, 12);
}

TEST_F(FaReader, UnreadableAndUnknownDocumentsAreRefused) {
  struct Case {
    std::string xml;
    const char* message;
  };
  const std::string simple = Fixture("fa2_simple.xml");
  const std::string noHeader = With(simple, simple.substr(simple.find("<Naglowek>"),
                                                         simple.find("</Naglowek>") + 11 - simple.find("<Naglowek>")),
                                    "");
  const std::string lateHeader = With(noHeader, "</Fa>", "</Fa>" + simple.substr(simple.find("<Naglowek>"),
                                                                               simple.find("</Naglowek>") + 11 -
                                                                                   simple.find("<Naglowek>")));
  const std::vector<Case> cases = {
      {"<Faktura><Naglowek>", "Błąd odczytu faktury"},
      {"<!DOCTYPE Faktura [<!ENTITY a \"x\">]><Faktura>&a;</Faktura>", "Błąd odczytu faktury"},
      {"<Inny/>", "Błąd odczytu faktury"},
      {noHeader, "Błąd odczytu faktury"},
      {lateHeader, "Błąd odczytu faktury"},
      {With(With(simple, ">2</WariantFormularza>", ">3</WariantFormularza>"), "FA (2)", "FA (3)"),
       "Ta wersja programu nie obsługuje FA(3) v1-0E"},
      {With(simple, "wersjaSchemy=\"1-0E\"", ""), "Ta wersja programu nie obsługuje FA(2)"},
  };
  for (const Case& c : cases) {
    DocRecord doc;
    std::vector<DocPayment> payments;
    KsefReadOptions o = Purchase();
    o.interactive = false;
    EXPECT_FALSE(ReadKsefInvoiceXml(c.xml, o, doc, payments)) << c.message;
    EXPECT_EQ(LastMessage(), c.message);
  }
}

TEST_F(FaReader, AnotherMonthIsAskedOrRecorded) {
  const std::string xml = Fixture("fa2_simple.xml");
  KsefReadOptions o = Purchase();
  o.year = 2024;
  o.month = 4;
  DocRecord doc;
  std::vector<DocPayment> payments;
  answers = {IDCANCEL};
  EXPECT_FALSE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(LastMessage(),
            "Faktura powinna być zarejestrowana w MAR.2024.\nJeśli ma być rejestrowana w KWI.2024, to "
            "wszystkie daty w dokumencie będą zmienione na " +
                FormatPackedDate(MakePackedDate(2024, 4, 1)) + ".");
  answers = {IDOK};
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 4, 1));
  KsefImportResult result;
  o.interactive = false;
  o.result = &result;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(result.code, 6);
  EXPECT_EQ(result.text, "MAR.2024");
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 3, 5));
  o.moveDatesSilently = true;
  ASSERT_TRUE(ReadKsefInvoiceXml(xml, o, doc, payments));
  EXPECT_EQ(doc.DocDate, MakePackedDate(2024, 4, 1));
}

}  // namespace
