#include <gtest/gtest.h>

#include <functional>

#include "bank/currency/ratetext.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "docformats/ams/amsreader.h"
#include "docformats/tests/doctest.h"
#include "documents/record/doccodes.h"
#include "platform/testing/tempdir.h"

namespace ams_test {

std::string Doc(const std::string& body) {
  return "Dokument{\r\n data = 2024-05-10\r\n kod = FV/1\r\n" + body + "}\r\n";
}
std::string Register(const std::string& rate, const std::string& net, const std::string& vat,
                     const std::string& more = "") {
  return " Rejestr{\r\n  stawka = " + rate + "\r\n  netto = " + net + "\r\n  vat = " + vat + "\r\n" + more +
         " }\r\n";
}

struct Case {
  const char* what;
  std::string file;
  std::size_t count = 1;
  std::string message = "";
  std::function<void(const ImportedDocument&)> check = nullptr;
};

TEST(AmsReader, Cases) {
  const std::string none = "W pliku nie jest zapisany żaden dokument";
  const std::string fault = "Plik nie jest zgodny z formatem 3.0";
  std::string deep;
  for (int i = 0; i < 128; ++i) deep += "a{\n";
  const Case cases[] = {
      {"a sale at 23 %: contractor, address, comment after the number",
       "// export\r\nDokument{\r\n data = 2024-05-10\r\n kod = FV/1   // the number\r\n"
       " obsluguj jak = FVS\r\n khnazwa = Firma\r\n khnip = 526-025-02-74\r\n khadres = Prosta\r\n"
       " khdom = 5\r\n khmiasto = \xA3\xF3" "d\x9F\r\n khkodpocz = 90-001\r\n" +
           Register("23", "100.00", "23.00") + "}\r\n",
       1, "",
       [](const ImportedDocument& i) {
         const DocRecord& d = i.document;
         EXPECT_EQ(d.GetNumber(), "FV/1");
         EXPECT_EQ(d.group, 1);
         EXPECT_EQ(d.netBasic, A("100"));
         EXPECT_EQ(d.vatBasic, A("23"));
         EXPECT_TRUE(d.inVat);
         EXPECT_EQ(d.GetContractorName(), "Firma");
         EXPECT_EQ(d.GetContractorAddress(), "90-001 Łódź, Prosta 5");
         EXPECT_EQ(i.result.code, 0);
       }},
      {"kwota before a foreign currency sets the book amount, after it not",
       Doc(" kwota = 10.00\r\n waluta = EUR\r\n kurs = 4.50\r\n kwota = 20.00\r\n"), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.bookAmount, A("10"));
         EXPECT_EQ(i.document.cy_code, "EUR");
         EXPECT_FALSE(i.document.inVat);
       }},
      {"wkwota sets it after a foreign currency",
       Doc(" waluta = EUR\r\n kurs = 4.50\r\n kwota = 20.00\r\n wkwota = 30.00\r\n"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.bookAmount, A("30")); }},
      {"a foreign currency without a rate", Doc(" waluta = EUR\r\n wkwota = 30.00\r\n"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.result.Describe(), "brak kursu waluty"); }},
      {"not subject, a service in the EU: the art. 100 mark",
       Doc(Register("-2", "100.00", "0",
                    "  Pozycja VAT{\r\n   Stawka = -2\r\n   Usluga = 1\r\n   UE = 1\r\n  }\r\n")),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.netNotSubject, A("100"));
         EXPECT_EQ(i.document.vatFlags, vatflag::kArt100);
       }},
      {"exempt, 0 % for export, an unknown rate",
       Doc(" obsluguj jak = DEX\r\n" + Register("-1", "5", "0") + Register("0", "7", "0") + Register("-3", "1", "0")),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.netExempt, A("5"));
         EXPECT_EQ(i.document.netZero, A("7"));
         EXPECT_EQ(i.document.zeroRateKind, 1);
         EXPECT_EQ(i.result.code, 10);
       }},
      {"handling FVZ makes a purchase; its own number", Doc(" obsluguj jak = FVZ\r\n kod_obcy = 12/2024\r\n"), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 2);
         EXPECT_EQ(i.document.GetNumber(), "12/2024");
       }},
      {"a handling that matches no rule leaves the sale", Doc(" obsluguj jak = XYZ\r\n typ_dk = FVZ\r\n"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.group, 1); }},
      {"typ_dk FVZ without handling: a purchase", Doc(" typ_dk = FVZ\r\n"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.group, 2); }},
      {"wages", Doc(" obsluguj jak = PLAC\r\n kwota = 3000\r\n"), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 4);
         EXPECT_EQ(i.document.subKind, 2);
         EXPECT_EQ(i.document.bookAmount, A("3000"));
         EXPECT_EQ(i.document.description, "wynagrodzenie");
       }},
      {"a cancelled document is skipped with its sections",
       Doc(" anulowany = 1\r\n" + Register("23", "1", "0.23")) + Doc(" kod = FV/2\r\n"), 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.GetNumber(), "FV/2"); }},
      {"payments: a zero one dropped, register 2 in EUR, signs of a negative document",
       Doc(Register("23", "-100", "-23") +
           " Handel_RL{\r\n  data_pn = 2024-05-20\r\n  wartrozl1 = 0\r\n }\r\n"
           " Handel_RL{\r\n  data = 2024-05-12\r\n  rejestr_platnosci2 = 1\r\n  wartrozl2 = 10.00\r\n"
           "  waluta2 = EUR\r\n  kursrozl1 = 4.30\r\n  kursrozl2 = 4.40\r\n }\r\n"
           " RozliczenieDok{\r\n  data = 2024-05-11\r\n  wartrozl1 = 50\r\n }\r\n"),
       1, "",
       [](const ImportedDocument& i) {
         ASSERT_EQ(i.payments.size(), 2u);
         EXPECT_EQ(i.payments[0].date, MakePackedDate(2024, 5, 11));
         EXPECT_EQ(i.payments[0].amount, A("-50"));
         EXPECT_EQ(i.payments[0].currency, "PLN");
         EXPECT_EQ(i.payments[1].currency, "EUR");
         EXPECT_EQ(i.payments[1].amount, A("-10"));
         EXPECT_EQ(i.payments[1].rate1, ParseExchangeRate("4.30"));
         EXPECT_EQ(i.payments[1].rate2, ParseExchangeRate("4.40"));
         EXPECT_TRUE(i.document.hasPayments);
       }},
      {"JPK marks and GTU of a sale",
       Doc(" JPK_V7 = RO,TP\r\n" + Register("23", "1", "0.23", "  JPK_V7 = GTU_06\r\n")), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.jpkDocType, ParseSalesDocType("RO"));
         EXPECT_EQ(i.document.proc, procmark::kTP);
         EXPECT_EQ(i.document.GTU, 1 << 5);
       }},
      {"another month: code 6", "Dokument{\r\n data = 2024-04-30\r\n}\r\n", 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.result.code, 6);
         EXPECT_EQ(i.result.text, CMonth(2024, 4).Format());
       }},
      {"a brace closing nothing after a good document", Doc("") + "}\r\n", 0, "Błąd w linii nr 5.\n" + fault},
      {"a section left open", Doc("") + "Dokument{\r\n kod = 2\r\n", 0, "Błąd w linii nr 6.\n" + fault},
      {"sections nested too deep", Doc("") + deep, 0, "Błąd w linii nr 132.\n" + fault},
      {"no document", "Inne{\r\n a = b\r\n}\r\n", 0, none},
  };
  kalder::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("a.txt"), c.file);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    const bool read = ReadAmsFile(dir.file("a.txt"), TestContext(), list);
    ExpectImported(read, boxes, list, c.count, c.message, c.check);
  }
}

}  // namespace ams_test
