#include <gtest/gtest.h>

#include <unistd.h>
#include <functional>
#include <stdexcept>

#include "base/report/reportdata.h"
#include "base/xml/xmldate.h"
#include "edeclarations/tests/storedhostile.h"
#include "documents/record/doccodes.h"
#include "jpk/sheet/v7sheetcore.h"
#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"

namespace {

class V7Test : public JpkTest {
 protected:
  SprzedazRow SaleRow(const V7Document& doc, int i) {
    SprzedazRow r;
    EXPECT_TRUE(doc.rows().Get(V7RowStore::kBooksSales, i, r));
    return r;
  }
  ZakupRow PurchaseRow(const V7Document& doc, int i) {
    ZakupRow r;
    EXPECT_TRUE(doc.rows().Get(V7RowStore::kBooksPurchases, i, r));
    return r;
  }
};

TEST_F(V7Test, MonthlyFileOfALegalPersonMatchesItsGoldenCopyAndTheSchema) {
  Doc sale = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
  sale.record.GTU = 1 << 5;  // GTU_06
  Doc purchase = PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46);
  SaveDocs({sale, purchase}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  const std::string xml = NewV7File(doc);
  ExpectGolden(xml, "JPK_V7M_2_legal.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
  EXPECT_EQ(doc.booksTaxpayer.phone, "22 123 45 67");
}

// The firm's e-mail, which the file needs, is asked for when a new JPK_V7
// is begun, before the books are read.
TEST_F(V7Test, ANewFileNeedsTheFirmsEmailFirst) {
  const struct {
    const char* email;
    const char* told;  // nothing when the file may be begun
  } cases[] = {
      {"biuro@przyklad.pl", nullptr},
      {"", "W danych firmy brak adresu e-mail (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)"},
      {"biuro@",
       "Adres e-mail firmy jest niepoprawny (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email);
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(kFirm));
    firm.SetLongEmail(c.email);
    ASSERT_TRUE(firm.Save());
    const std::size_t asked = answers.asked().size();
    bool quarterly = true;
    EXPECT_EQ(CheckNewV7Period(kFirm, 2024, 3, quarterly), c.told == nullptr);
    EXPECT_FALSE(quarterly);
    EXPECT_EQ(answers.asked().size(), asked + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_EQ(answers.lastText(), c.told);
    }
  }
}

}  // namespace

namespace {

// The register rows of documents of March 2024, one case per row of the
// table: what the build makes of each document.
TEST_F(V7Test, SalesRowsFollowTheirDocuments) {
  Doc twoDates = SaleDoc(D(2024, 3, 4), "FV/1", 1000, 230);
  twoDates.record.ComputeTotals();
  twoDates.lines = {{D(2024, 3, 4), A(615), RegisterLine::kClosing},
                    {D(2024, 3, 20), A(615), RegisterLine::kClosing}};
  Doc sameDate = SaleDoc(D(2024, 3, 5), "FV/2", 100, 23);
  sameDate.record.ComputeTotals();
  sameDate.lines = {{D(2024, 3, 5), A(61.5), RegisterLine::kClosing},
                    {D(2024, 3, 5), A(61.5), RegisterLine::kClosing}};
  Doc taxi = SaleDoc(D(2024, 3, 6), "FV/3", 0, 0);
  taxi.record.netTaxi = A(100);
  taxi.record.vatTaxi = A(4);
  Doc fp = SaleDoc(D(2024, 3, 7), "FV/4", 200, 46);
  fp.record.jpkDocType = 1;
  Doc ics = SaleDoc(D(2024, 3, 8), "FV/5", 0, 0, "DE123456789");
  ics.record.netZero = A(300);
  ics.record.zeroRateKind = 2;
  Doc art129 = SaleDoc(D(2024, 3, 9), "FV/6", 0, 0);
  art129.record.netZero = A(400);
  art129.record.zeroRateKind = 0;
  art129.record.zeroRateArt129 = 1;
  SaveDocs({twoDates, sameDate, taxi, fp, ics, art129}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  doc.isNew = true;
  ASSERT_TRUE(doc.BuildFromBooks(true));
  struct Row {
    const char* document;
    PackedDate issue;
    std::vector<std::pair<int, double>> k;  // non-zero K_ amounts
    const char* number;
  };
  const Row expected[] = {
      {"FV/1", D(2024, 3, 4), {{19, 500}, {20, 115}}, "PL7740001454"},
      {"FV/2", D(2024, 3, 5), {{19, 100}, {20, 23}}, "PL7740001454"},
      {"FV/4", D(2024, 3, 7), {{19, 200}, {20, 46}}, "PL7740001454"},
      {"FV/5", D(2024, 3, 8), {{21, 300}}, "DE123456789"},
      {"FV/6", D(2024, 3, 9), {{13, 400}, {14, 400}}, "PL7740001454"},
      {"FV/1", D(2024, 3, 4), {{19, 500}, {20, 115}}, "PL7740001454"},
  };
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksSales), 6);
  for (int i = 0; i < 6; ++i) {
    const SprzedazRow r = SaleRow(doc, i);
    const Row& e = expected[i];
    EXPECT_EQ(r.document, e.document) << i;
    EXPECT_EQ(r.number, e.number) << i;
    SprzedazRow k;
    for (auto [n, v] : e.k) k.K(n) = A(v);
    EXPECT_TRUE(r.k == k.k) << i;
  }
  // The receipt invoice ("FP") counts nowhere in the tax due.
  EXPECT_EQ(doc.rows().ControlSum(V7RowStore::kBooksSales), A(115 + 23 + 115));
}

// A fiscal cash report (RO) has no buyer: its record carries "brak" for the
// buyer's number and name by the schema's rule, and nothing is asked; a sale
// without a buyer's NIP is still asked about.
TEST_F(V7Test, ACashReportGoesWithoutTheBuyerQuestion) {
  Doc report = SaleDoc(D(2024, 3, 31), "RO/3/2024", 1000, 230, "", "");
  report.record.jpkDocType = kJpkRO;
  SaveDocs({report, SaleDoc(D(2024, 3, 10), "FV/10", 100, 23, "")}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  ASSERT_TRUE(doc.BuildFromBooks(true)) << answers.lastText();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("nr FV/10 "), std::string::npos) << questions[0];
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksSales), 2);
  const SprzedazRow ro = SaleRow(doc, 1);
  EXPECT_EQ(ro.document, "RO/3/2024");
  EXPECT_EQ(ro.number, "brak");
  EXPECT_EQ(ro.name, "brak");
  EXPECT_EQ(ro.docType, kJpkRO);
}

// Documents stored out of date order: the rows and the questions about
// missing data still come in the registers' order.
TEST_F(V7Test, RowsAndQuestionsFollowTheRegistersOrderNotTheFiles) {
  Doc due12 = PurchaseDoc(D(2024, 3, 12), "IU/12", 100, 23);
  due12.record.vatDueKind = 1;
  Doc due3 = PurchaseDoc(D(2024, 3, 3), "IU/3", 200, 46);
  due3.record.vatDueKind = 1;
  Doc z12 = PurchaseDoc(D(2024, 3, 12), "Z/12", 300, 69);
  z12.record.SetContractorNip("");
  SaveDocs(
      {SaleDoc(D(2024, 3, 20), "FV/20", 100, 23), SaleDoc(D(2024, 3, 10), "FV/10", 100, 23, ""),
       due12, z12, SaleDoc(D(2024, 3, 5), "FV/5", 100, 23, ""), due3,
       PurchaseDoc(D(2024, 3, 2), "Z/2", 400, 92), SaleDoc(D(2024, 3, 1), "FV/1", 100, 23)},
      3, 2024);
  answers.Push(IDYES);
  V7Document doc(kFirm, 2024, 3, false);
  ASSERT_TRUE(doc.BuildFromBooks(true)) << answers.lastText();
  const char* askedAbout[] = {"nr FV/5 ", "nr FV/10 "};
  ASSERT_EQ(questions.size(), std::size(askedAbout));
  for (std::size_t i = 0; i < std::size(askedAbout); ++i)
    EXPECT_NE(questions[i].find(askedAbout[i]), std::string::npos) << questions[i];
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("nr \"Z/12\""), std::string::npos);
  const std::pair<const char*, const char*> sales[] = {
      {"FV/1", "PL7740001454"},  {"FV/5", "brak"},       {"FV/10", "brak"},
      {"FV/20", "PL7740001454"}, {"IU/3", "9512345676"}, {"IU/12", "9512345676"}};
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksSales), static_cast<std::int64_t>(std::size(sales)));
  for (std::size_t i = 0; i < std::size(sales); ++i) {
    const SprzedazRow r = SaleRow(doc, static_cast<int>(i));
    EXPECT_EQ(r.document, sales[i].first) << i;
    EXPECT_EQ(r.number, sales[i].second) << i;
  }
  const std::pair<const char*, const char*> purchases[] = {
      {"Z/2", "9512345676"}, {"IU/3", "9512345676"}, {"IU/12", "9512345676"}, {"Z/12", "brak"}};
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksPurchases),
            static_cast<std::int64_t>(std::size(purchases)));
  for (std::size_t i = 0; i < std::size(purchases); ++i) {
    const ZakupRow r = PurchaseRow(doc, static_cast<int>(i));
    EXPECT_EQ(r.document, purchases[i].first) << i;
    EXPECT_EQ(r.number, purchases[i].second) << i;
  }
}

// Each document of the month is read once for both registers and the other
// transactions. A document in both registers and among the other
// transactions, documents of one day stored out of their order, a
// registration that makes no row (its gap closed while purchase rows wait to
// be appended) and a purchase for margin sales give the file that separate
// passes over the documents gave.
TEST_F(V7Test, OneReadOfEachDocumentGivesTheFileOfSeparatePasses) {
  Doc noRow = SaleDoc(D(2024, 3, 6), "FV/6", 0, 0);
  noRow.record.netTaxi = A(100);
  noRow.record.vatTaxi = A(4);
  Doc service = PurchaseDoc(D(2024, 3, 8), "IU/8", 500, 115);
  service.record.vatDueKind = 1;
  Doc margin = PurchaseDoc(D(2024, 3, 9), "M/9", 300, 0);
  margin.record.deductVat = 0;
  margin.record.proc = procmark::kMR_T;
  const std::vector<std::int32_t> ids = SaveDocs(
      {SaleDoc(D(2024, 3, 20), "FV/20", 100, 23), noRow,
       PurchaseDoc(D(2024, 3, 12), "Z/12", 300, 69), SaleDoc(D(2024, 3, 5), "FV/5b", 200, 46),
       service, margin, SaleDoc(D(2024, 3, 5), "FV/5a", 300, 69),
       PurchaseDoc(D(2024, 3, 2), "Z/2", 400, 92)},
      3, 2024);
  // The service is also a line of the sales register. (A line whose
  // document is gone stops the build: damagedvalues_test.cpp.)
  Sql("INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (" +
      std::to_string(D(2024, 3, 8)) + ", 0, " + std::to_string(ids.at(4)) + ", 6150000, 3, 99)");
  V7Document doc(kFirm, 2024, 3, false);
  const std::string xml = NewV7File(doc);
  ExpectGolden(xml, "JPK_V7M_2_one_read.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
  // Nothing of one list strays into the other while both have rows placed.
  std::int64_t sales = 0, purchases = 0;
  EXPECT_TRUE(doc.rows().ForEachSales(V7RowStore::kBooksSales,
                                      [&](const SprzedazRow&) { return ++sales > 0; }));
  EXPECT_TRUE(doc.rows().ForEachPurchases(V7RowStore::kBooksPurchases,
                                          [&](const ZakupRow&) { return ++purchases > 0; }));
  EXPECT_EQ(sales, doc.rows().Count(V7RowStore::kBooksSales));
  EXPECT_EQ(purchases, doc.rows().Count(V7RowStore::kBooksPurchases));
  // A purchase document that cannot be read ends the build in its
  // register's turn, after the questions about the sales (a quarter's first
  // month: no declaration reads the documents before).
  const std::vector<std::int32_t> april = SaveDocs(
      {PurchaseDoc(D(2024, 4, 2), "Z/2", 400, 92), SaleDoc(D(2024, 4, 5), "FV/5", 100, 23, "")}, 4,
      2024);
  Sql("UPDATE Ledger SET bin1 = X'00' WHERE ID = " + std::to_string(april.at(0)));
  V7Document quarter(kFirm, 2024, 4, true);
  EXPECT_FALSE(quarter.BuildFromBooks(true));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("nr FV/5 "), std::string::npos) << questions[0];
  EXPECT_EQ(answers.lastText(), JpkFormat(kDamagedDocument, static_cast<long>(april.at(0))));
}

// A document the month's walk met and another workstation deleted before a
// later pass of the build reads it again: the file would be short of it, so
// the build stops naming it. It goes while the user answers the question
// about an earlier sale without its buyer's NIP (a quarter's first month:
// no declaration reads the documents before).
enum class Gone {
  kAskedSale,       // a later sale asked about in its register's turn
  kTaxDue,          // an import of services: the other transactions
  kUnreadPurchase,  // a purchase whose row did not read in the walk
  kAskedPurchase,   // a purchase asked about in its register's turn
  kMarginPurchase,  // a purchase for margin sales
};

class V7GoneTest : public JpkTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(V7GoneTest, ADocumentGoneBeforeItsPassEndsTheBuildNamingIt) {
  Doc gone = PurchaseDoc(D(2024, 4, 10), "Z/10", 400, 92);
  switch (GetParam()) {
    case Gone::kAskedSale:
      gone = SaleDoc(D(2024, 4, 10), "FV/10", 200, 46, "");
      break;
    case Gone::kTaxDue:
      gone.record.vatDueKind = 1;
      break;
    case Gone::kUnreadPurchase:
      break;
    case Gone::kAskedPurchase:
      gone.record.SetContractorNip("");
      break;
    case Gone::kMarginPurchase:
      gone.record.deductVat = 0;
      gone.record.proc = procmark::kMR_T;
      break;
  }
  const std::string id = std::to_string(
      SaveDocs({SaleDoc(D(2024, 4, 5), "FV/5", 100, 23, ""), gone}, 4, 2024).at(1));
  if (GetParam() == Gone::kUnreadPurchase) Sql("UPDATE Ledger SET bin1 = X'00' WHERE ID = " + id);
  JpkMsgBoxHandler answering = SetJpkMsgBoxHandler({});
  SetJpkMsgBoxHandler([&](std::string_view text, std::string_view check) {
    Sql("DELETE FROM Ledger WHERE ID = " + id);
    Sql("DELETE FROM SR WHERE DocID = " + id);
    Sql("DELETE FROM InputVAT WHERE DocID = " + id);
    return answering(text, check);
  });
  V7Document quarter(kFirm, 2024, 4, true);
  EXPECT_FALSE(quarter.BuildFromBooks(true));
  SetJpkMsgBoxHandler(answering);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("nr FV/5 "), std::string::npos) << questions[0];
  EXPECT_EQ(answers.lastText(), JpkFormat(kDamagedDocument, std::stol(id)));
}

std::string GoneName(const ::testing::TestParamInfo<Gone>& info) {
  static const char* const kNames[] = {"AskedSale", "TaxDue", "UnreadPurchase", "AskedPurchase",
                                       "MarginPurchase"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Passes, V7GoneTest,
                         ::testing::Values(Gone::kAskedSale, Gone::kTaxDue, Gone::kUnreadPurchase,
                                           Gone::kAskedPurchase, Gone::kMarginPurchase),
                         GoneName);

// A hotel bought for a traveller at 1 000,00 and 80,00 of VAT not deducted:
// the margin's cost is what was paid, 1 080,00 (art. 119 ust. 3 and art.
// 120 ust. 1 pkt 5 of the VAT act), never its net; a used car bought
// without VAT stays at its price.
TEST_F(V7Test, AMarginPurchaseGoesInAtWhatWasPaidVatIncluded) {
  Doc hotel = PurchaseDoc(D(2024, 3, 9), "H/1", 1000, 80);
  hotel.record.vatBasic = CAmount();
  hotel.record.netReduced = A(1000);
  hotel.record.vatReduced = A(80);
  hotel.record.netBasic = CAmount();
  Doc car = PurchaseDoc(D(2024, 3, 10), "UM/2", 40000, 0);
  for (Doc* d : {&hotel, &car}) d->record.deductVat = 0;
  hotel.record.proc = procmark::kMR_T;
  car.record.proc = procmark::kMR_UZ;
  SaveDocs({hotel, car}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  const std::string xml = NewV7File(doc);
  EXPECT_NE(xml.find("<DowodZakupu>H/1</DowodZakupu><DataZakupu>2024-03-09</DataZakupu><DataWplywu>2024-03-09"
                     "</DataWplywu><ZakupVAT_Marza>1080.00</ZakupVAT_Marza>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<ZakupVAT_Marza>40000.00</ZakupVAT_Marza>"), std::string::npos) << xml;
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
}

// Documents of an earlier month registered in this one take their places
// in the registers among the month's own, whether the month's documents lie
// together in the file or among many of another month; a line too large
// for the registrations' compact form keeps its amount.
TEST_F(V7Test, DocumentsOfAnotherMonthTakeTheirRegisterPlaces) {
  for (const auto& [month, between] : {std::pair{3, 0}, std::pair{5, 6}}) {
    Doc sale = SaleDoc(D(2024, month - 1, 28), "FV/228", 100, 23);
    sale.lines = {{D(2024, month, 1), A(123), RegisterLine::kClosing}};
    Doc purchase = PurchaseDoc(D(2024, month - 1, 27), "Z/227", 200, 46);
    purchase.lines = {{D(2024, month, 3), A(246), RegisterLine::kClosing}};
    SaveDocs({sale, purchase}, month - 1, 2024);
    SaveDocs({PurchaseDoc(D(2024, month, 5), "Z/5", 300, 69)}, month, 2024);
    std::vector<Doc> other;
    for (int i = 0; i < between; ++i) other.push_back(SaleDoc(D(2024, 12, 1 + i), "FV/X", 10, 2.3));
    if (!other.empty()) SaveDocs(other, 12, 2024);
    SaveDocs({SaleDoc(D(2024, month, 2), "FV/2", 100, 23), PurchaseDoc(D(2024, month, 1), "Z/1", 400, 92),
              SaleDoc(D(2024, month, 4), "FV/4", 24390243.90, 5609756.10)},
             month, 2024);
    V7Document doc(kFirm, 2024, month, false);
    ASSERT_TRUE(doc.BuildFromBooks(true)) << month;
    const char* sales[] = {"FV/228", "FV/2", "FV/4"};
    ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksSales), 3) << month;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SaleRow(doc, i).document, sales[i]) << month << " " << i;
    EXPECT_EQ(SaleRow(doc, 2).K(19), A(24390243.90)) << month;
    EXPECT_EQ(SaleRow(doc, 2).K(20), A(5609756.10)) << month;
    const char* purchases[] = {"Z/1", "Z/227", "Z/5"};
    ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksPurchases), 3) << month;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(PurchaseRow(doc, i).document, purchases[i]) << month << " " << i;
    EXPECT_EQ(PurchaseRow(doc, 1).K(43), A(46)) << month;
  }
}

TEST_F(V7Test, QuarterlyFileHasTheDeclarationOnlyInTheQuartersLastMonth) {
  for (int month : {4, 5, 6})
    SaveDocs({SaleDoc(D(2024, month, 10), ("FV/" + std::to_string(month)).c_str(), 100 * month,
                      23 * month)},
             month, 2024);
  V7Document may(kFirm, 2024, 5, true);
  V7Document june(kFirm, 2024, 6, true);
  ASSERT_TRUE(may.BuildFromBooks(true));
  ASSERT_TRUE(june.BuildFromBooks(true));
  EXPECT_FALSE(may.HasDeclaration());
  EXPECT_TRUE(june.HasDeclaration());
  EXPECT_TRUE(may.booksSums == V7RegSums());
  EXPECT_EQ(june.booksSums.P(19), A(1500));
  EXPECT_EQ(june.booksSums.P(20), A(345));
  ASSERT_EQ(may.rows().Count(V7RowStore::kBooksSales), 1);
  ASSERT_EQ(june.rows().Count(V7RowStore::kBooksSales), 1);
  EXPECT_EQ(SaleRow(may, 0).document, "FV/5");
  EXPECT_EQ(SaleRow(june, 0).document, "FV/6");
  // The quarter's files: May's has no declaration part, June's has one.
  may.isNew = june.isNew = true;
  may.fileTaxpayer = june.fileTaxpayer = may.booksTaxpayer;
  june.fileSums.Assign(june.booksSums);
  for (V7Document* d : {&may, &june}) {
    JpkTempFile f;
    ASSERT_TRUE(f.Create("v7k", "xml"));
    ASSERT_TRUE(d->WriteXml(f));
    const std::string xml = f.ReadAll();
    ExpectGolden(xml, "JPK_V7K_2_" + std::to_string(d->month()) + ".xml");
    EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7K(2)_v1-0E.xsd"));
  }
}

TEST_F(V7Test, PurchasesByTheProportionHalvedAndMarkedAsTheYearSays) {
  Sql("INSERT INTO WspOdl (year, ratio1, ratio2) VALUES (2023, 8500, 8500)");
  Sql("INSERT INTO WspOdl (year, ratio1, ratio2) VALUES (2020, 8500, 8500)");
  auto proportional = [](int day, double vat, int year = 2024) {
    Doc d = PurchaseDoc(D(year, 3, day), ("Z/" + std::to_string(day)).c_str(), vat * 100 / 23, vat);
    d.record.salesRelation = 3;
    return d;
  };
  Doc half = PurchaseDoc(D(2024, 3, 9), "Z/9", 200, 100, 4);
  half.record.subKind = 1;
  half.record.vehicleMode = 2;
  Doc mpp = PurchaseDoc(D(2024, 3, 10), "Z/10", 100, 23);
  mpp.record.proc = procmark::kMPP;
  SaveDocs({proportional(4, 23.00), proportional(5, 0.03), proportional(6, 0.03),
            proportional(7, 0.03), half, mpp},
           3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  ASSERT_TRUE(doc.BuildFromBooks(true));
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksPurchases), 7);
  EXPECT_EQ(PurchaseRow(doc, 0).K(43), A(19.55));
  // 0.03 x 0.85 rounds to 0.03 three times; 0.09 x 0.85 to 0.08.
  EXPECT_EQ(PurchaseRow(doc, 1).K(43), A(0.03));
  EXPECT_EQ(PurchaseRow(doc, 4).K(43), A(50));
  EXPECT_EQ(PurchaseRow(doc, 4).K(42), A(200));
  EXPECT_EQ(PurchaseRow(doc, 5).marks, 0u);  // MPP is gone from 2022
  const ZakupRow rounding = PurchaseRow(doc, 6);
  EXPECT_EQ(rounding.name, "korekta wynikająca z zaokrągleń");
  EXPECT_EQ(rounding.purchaseDate, D(2024, 3, 31));
  EXPECT_EQ(rounding.K(43), A(19.63 - 19.64));

  SaveDocs({proportional(4, 23.00, 2021)}, 3, 2021);
  Doc mpp2021 = PurchaseDoc(D(2021, 3, 10), "Z/10", 100, 23);
  mpp2021.record.proc = procmark::kMPP;
  SaveDocs({mpp2021}, 3, 2021);
  V7Document older(kFirm, 2021, 3, false);
  ASSERT_TRUE(older.BuildFromBooks(true));
  EXPECT_EQ(PurchaseRow(older, 1).marks, v7mark::kMPP);
}

}  // namespace

namespace {

// Art. 89b: an unpaid purchase corrected in its month gives K_46; paid in a
// later month, K_47 there; a payment before the event date counts from it.
TEST_F(V7Test, BadDebtCorrectionsAndIncreases) {
  Doc unpaid = PurchaseDoc(D(2024, 1, 10), "Z/1", 1000, 230);
  unpaid.record.hasPayments = 1;
  MonthIndex march;
  unpaid.record.IVA = march.Set(2024, 3);
  unpaid.payments = {PayOf(D(2024, 1, 20), 230), PayOf(D(2024, 4, 15), 500),
                     PayOf(D(2024, 4, 16), 500)};
  SaveDocs({unpaid}, 1, 2024);
  V7Document corrected(kFirm, 2024, 3, false);
  ASSERT_TRUE(corrected.BuildFromBooks(true));
  ASSERT_EQ(corrected.rows().Count(V7RowStore::kBooksPurchases), 1);
  const ZakupRow k46 = PurchaseRow(corrected, 0);
  EXPECT_EQ(k46.K(46), A(-186.99));  // the VAT of the unpaid 1000.00 of 1230.00
  EXPECT_EQ(corrected.booksSums.P(46), A(-187));
  V7Document paid(kFirm, 2024, 4, false);
  ASSERT_TRUE(paid.BuildFromBooks(true));
  ASSERT_EQ(paid.rows().Count(V7RowStore::kBooksPurchases), 1);
  EXPECT_EQ(PurchaseRow(paid, 0).K(47), A(186.99));
  EXPECT_EQ(paid.booksSums.P(47), A(187));
}

TEST_F(V7Test, AcquisitionsUnderArt17Point7Or8StopANewFileAndAreLeftOutOfAStoredOne) {
  Doc d = PurchaseDoc(D(2024, 3, 5), "Z/5", 1000, 230);
  d.record.vatDueKind = 3;
  d.record.docFlags |= docflag::kArt17Point7or8;
  SaveDocs({d}, 3, 2024);
  {
    V7Document asking(kFirm, 2024, 3, false);
    EXPECT_FALSE(asking.BuildFromBooks(true));
    EXPECT_NE(answers.lastText().find("jest związany z nabyciem wg art. 17 ust. 1 pkt 7 lub 8"),
              std::string::npos);
  }
  V7Document quiet(kFirm, 2024, 3, false);
  ASSERT_TRUE(quiet.BuildFromBooks(false));
  EXPECT_EQ(quiet.rows().Count(V7RowStore::kBooksSales), 0);
}

TEST_F(V7Test, DeclarationEntriesMakeTheExtraRows) {
  V7Document doc(kFirm, 2024, 3, false);
  ASSERT_TRUE(doc.BuildFromBooks(true));
  const CAmount before = doc.rows().ControlSum(V7RowStore::kBooksSales);
  doc.declaration.P(33) = A(100);
  doc.UpdateExtraSalesRow();
  EXPECT_EQ(doc.rows().ControlSum(V7RowStore::kBooksSales), before + A(100));
  doc.declaration.P(35) = A(30);
  doc.UpdateExtraSalesRow();
  ASSERT_EQ(doc.rows().Count(V7RowStore::kBooksSales), 1);
  const SprzedazRow extra = SaleRow(doc, 0);
  EXPECT_EQ(extra.docType, 2);
  EXPECT_EQ(extra.issueDate, D(2024, 3, 31));
  EXPECT_EQ(doc.rows().ControlSum(V7RowStore::kBooksSales), before + A(70));
  doc.declaration.P(33) = doc.declaration.P(35) = CAmount();
  doc.UpdateExtraSalesRow();
  EXPECT_EQ(doc.rows().Count(V7RowStore::kBooksSales), 0);
  EXPECT_EQ(doc.rows().ControlSum(V7RowStore::kBooksSales), before);
}

TEST_F(V7Test, ACancelEndsTheBuildWithItsMessage) {
  SaveDocs({SaleDoc(D(2024, 3, 5), "FV/1", 100, 23)}, 3, 2024);
  class Cancelling : public RunProgress {
   public:
    void SetRange(int) override {}
    void SetPos(int) override {}
    void SetText(std::string_view) override {}
    bool Pump() override { return true; }
  };
  RunProgressFactory previous =
      SetRunProgressFactory([](bool) { return std::make_unique<Cancelling>(); });
  V7Document doc(kFirm, 2024, 3, false);
  EXPECT_FALSE(doc.BuildFromBooks(true));
  EXPECT_EQ(answers.lastText(), "Tworzenie JPK_V7 przerwane przez użytkownika");
  SetRunProgressFactory(previous);
}

// Rows the store cannot give back (its file cut under it) fail the file with
// its message instead of leaving it short and calling it written.
TEST_F(V7Test, RowsThatCannotBeReadBackFailTheFile) {
  SaveDocs({SaleDoc(D(2024, 3, 5), "FV/1", 100, 23)}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  doc.isNew = true;
  ASSERT_TRUE(doc.BuildFromBooks(true));
  doc.fileTaxpayer = doc.booksTaxpayer;
  // More rows than the store's page cache holds, so the walk reads the file.
  SprzedazRow row;
  row.name = std::string(400, 'x');
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(doc.rows().Append(V7RowStore::kBooksSales, row));
  ASSERT_TRUE(
      doc.rows().ForEachSales(V7RowStore::kBooksSales, [](const SprzedazRow&) { return false; }));
  ASSERT_EQ(::truncate(doc.rows().path().c_str(), 8192), 0);
  JpkTempFile f;
  ASSERT_TRUE(f.Create("v7", "xml"));
  EXPECT_FALSE(doc.WriteXml(f));
  EXPECT_EQ(answers.lastText(), "Nie można zapisać pliku tymczasowego JPK_V7M.");
}

// A document that cannot be read while the bad-debt corrections are summed
// ends the build with its message: a declaration without them is no
// declaration.
TEST_F(V7Test, ADamagedDocumentOfTheCorrectionsEndsTheBuild) {
  Doc d = PurchaseDoc(D(2024, 1, 10), "Z/1", 1000, 230);
  MonthIndex march;
  d.record.IVA = march.Set(2024, 3);
  const std::int32_t id = SaveDocs({d}, 1, 2024).at(0);
  Sql("UPDATE Ledger SET bin1 = X'00' WHERE ID = " + std::to_string(id));
  V7Document doc(kFirm, 2024, 3, false);
  EXPECT_FALSE(doc.BuildFromBooks(true));
  EXPECT_EQ(answers.lastText(), JpkFormat(kDamagedDocument, static_cast<long>(id)));
}

}  // namespace

namespace {

// A natural person's correction: the etd namespace, the person's block, the
// declaration with a refund and its justification.
TEST_F(V7Test, CorrectionOfANaturalPersonMatchesItsGoldenCopyAndTheSchema) {
  MakeNaturalPerson();
  Doc sale = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
  sale.record.proc = procmark::kMR_UZ;
  SaveDocs({sale, PurchaseDoc(D(2024, 3, 7), "Z/7", 2000, 460)}, 3, 2024);
  V7Document doc(kFirm, 2024, 3, false);
  doc.isNew = doc.rebuilt = true;
  doc.correction = true;
  ASSERT_TRUE(doc.BuildFromBooks(true));
  doc.fileTaxpayer = doc.booksTaxpayer;
  doc.fileSums.Assign(doc.booksSums);
  doc.MarkMarginProcedures();
  EXPECT_TRUE(doc.declaration.p64);
  // The results the sheet computes.
  doc.declaration.P(37) = A(1000);
  doc.declaration.P(38) = A(230);
  doc.declaration.P(48) = A(460);
  doc.declaration.P(53) = A(230);
  doc.declaration.P(54) = A(230);
  doc.declaration.refundTerm = 2;  // "w 25 dni"
  doc.declaration.ordzu = "Korekta omyłkowo wpisanej kwoty.";
  JpkTempFile f;
  ASSERT_TRUE(f.Create("v7", "xml"));
  ASSERT_TRUE(doc.WriteXml(f));
  const std::string xml = f.ReadAll();
  ExpectGolden(xml, "JPK_V7M_2_natural_correction.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
  // The stored file reads back: the person, the declaration and its marks.
  V7Document read(kFirm, 2024, 3, false);
  ASSERT_TRUE(read.ReadStoredXml(false, xml));
  EXPECT_TRUE(read.fileTaxpayer == doc.fileTaxpayer);
  EXPECT_TRUE(read.correction);
  EXPECT_EQ(read.variant, 1);
  EXPECT_EQ(read.declaration.refundTerm, 2);
  EXPECT_EQ(read.declaration.ordzu, doc.declaration.ordzu);
  EXPECT_TRUE(read.declaration.p64);
  EXPECT_FALSE(read.IsDeclarationEdited());
}

// A stored file with a value that is no amount or date is unreadable: none of
// its parts is taken, and the value is named.
TEST_F(V7Test, AStoredValueNotReadMakesTheFileUnreadable) {
  const std::string good = ReadFile(DataPath("JPK_V7M_2_natural_correction.xml"));
  {
    V7Document read(kFirm, 2024, 3, false);
    ASSERT_TRUE(read.ReadStoredXml(false, good));
    EXPECT_TRUE(read.stored.AllRead());
  }
  const struct {
    const char* element;
    const char* place;
    const char* value;
  } cases[] = {{"P_38", "P_38", "1e400"},
               {"P_38", "P_38", "1 000.00"},
               {"K_19", "K_19", "NaN"},
               {"K_42", "K_42", "99999999999999999999"},
               {"DataWystawienia", "DataWystawienia", "2024-02-30"},
               {"etd:DataUrodzenia", "DataUrodzenia", "0000-00-00"},
               // A mark is 1; no other figure, word or empty mark is one.
               {"MR_UZ", "MR_UZ", "0"},
               {"MR_UZ", "MR_UZ", "2"},
               {"MR_UZ", "MR_UZ", "1x"},
               {"MR_UZ", "MR_UZ", "XX"},
               {"MR_UZ", "MR_UZ", ""},
               {"P_64", "P_64", "tak"},
               {"P_56", "P_56", "11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.value);
    V7Document read(kFirm, 2024, 3, false);
    EXPECT_FALSE(read.ReadStoredXml(false, WithValue(good, c.element, c.value)));
    EXPECT_EQ(read.partsLoaded, (std::array<bool, 4>{}));
    ASSERT_EQ(read.stored.Faults().size(), 1u);
    EXPECT_EQ(read.stored.Faults()[0].rfind(UnreadLine("JPK_V7M", c.place, c.value), 0), 0u);
  }
  // The XML's reading of a byte: blanks around, a sign and leading zeros are
  // still the mark.
  for (const char* value : {" 1", "1\n", "+1", "01"}) {
    SCOPED_TRACE(value);
    V7Document read(kFirm, 2024, 3, false);
    std::string xml = WithValue(good, "MR_UZ", value);
    xml = WithValue(xml, "P_64", value);
    ASSERT_TRUE(read.ReadStoredXml(false, xml));
    EXPECT_TRUE(read.declaration.p64);
    SprzedazRow row;
    ASSERT_TRUE(read.rows().Get(V7RowStore::kFileSales, 0, row));
    EXPECT_EQ(row.marks & v7mark::kMR_UZ, v7mark::kMR_UZ);
  }
}

// A file of 2021 is written in the first variant: its codes, namespaces and
// the marks of that year (that schema does not compile here).
TEST_F(V7Test, ABookFirmWithoutAnOwnerIsToldApartFromALegalPerson) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool natural;
    bool bookWithoutOwner;
  } cases[] = {
      {"a legal person", [] {}, false, false},
      {"no owner",
       [] {
         FirmRecord firm;
         ASSERT_TRUE(firm.Load(kFirm));
         firm.SetFlag(firmflag::kLegalPerson, false);
         ASSERT_TRUE(firm.Save());
       },
       false, true},
      {"its sole owner", [this] { MakeNaturalPerson(); }, true, false},
  };
  for (const Case& c : cases) {
    c.arrange();
    V7Document doc(kFirm, 2024, 3, false);
    ASSERT_TRUE(doc.BuildFromBooks(true)) << c.what;
    EXPECT_EQ(doc.booksTaxpayer.natural, c.natural) << c.what;
    EXPECT_EQ(doc.bookWithoutOwner, c.bookWithoutOwner) << c.what;
  }
}

TEST_F(V7Test, FileOf2021UsesTheFirstVariant) {
  Doc sale = SaleDoc(D(2021, 3, 5), "FV/1/2021", 1000, 230);
  sale.record.proc = procmark::kMPP | procmark::kSW;
  SaveDocs({sale}, 3, 2021);
  V7Document doc(kFirm, 2021, 3, false);
  doc.isNew = true;
  ASSERT_TRUE(doc.BuildFromBooks(true));
  doc.fileTaxpayer = doc.booksTaxpayer;
  JpkTempFile f;
  ASSERT_TRUE(f.Create("v7", "xml"));
  ASSERT_TRUE(doc.WriteXml(f));
  const std::string xml = f.ReadAll();
  for (const char* part :
       {"<JPK xmlns=\"http://crd.gov.pl/wzor/2020/05/08/9393/\">",
        "kodSystemowy=\"JPK_V7M (1)\" wersjaSchemy=\"1-2E\">JPK_VAT</KodFormularza>"
        "<WariantFormularza>1</WariantFormularza>",
        "kodSystemowy=\"VAT-7 (21)\"", "<WariantFormularzaDekl>21</WariantFormularzaDekl>",
        "<SW>1</SW><MPP>1</MPP><K_19>1000.00</K_19>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
}

// Each month's file in the edition of its period (a quarterly taxpayer's
// too): the third from February 2026 (the regulation of 12.12.2025, Dz.U.
// 2025 poz. 1800), the second in January 2026 and before it. Only the third
// gives its rows a KSeF reference (here an invoice outside KSeF, BFK).
TEST_F(V7Test, EachMonthsFileIsWrittenInItsPeriodsEdition) {
  SetJpkTimeSource([] { return std::string("2026-03-20T12:00:00"); });
  const struct {
    int year, month;
    bool quarterly;
    const char* code;
    const char* schema;
  } cases[] = {
      {2025, 12, false, "JPK_V7M (2)", "Schemat_JPK_V7M(2)_v1-0E.xsd"},
      {2026, 1, false, "JPK_V7M (2)", "Schemat_JPK_V7M(2)_v1-0E.xsd"},
      {2026, 2, false, "JPK_V7M (3)", "Schemat_JPK_V7M(3)_v1-0E.xsd"},
      {2026, 12, false, "JPK_V7M (3)", "Schemat_JPK_V7M(3)_v1-0E.xsd"},
      {2026, 1, true, "JPK_V7K (2)", "Schemat_JPK_V7K(2)_v1-0E.xsd"},
      {2026, 2, true, "JPK_V7K (3)", "Schemat_JPK_V7K(3)_v1-0E.xsd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.month) + "." + std::to_string(c.year));
    const std::string number = "FV/" + std::to_string(c.month) + "/" + std::to_string(c.year);
    SaveDocs({SaleDoc(D(c.year, c.month, 10), number.c_str(), 100, 23)}, c.month, c.year);
    V7Document doc(kFirm, c.year, c.month, c.quarterly);
    const std::string xml = NewV7File(doc);
    EXPECT_NE(xml.find(std::string("kodSystemowy=\"") + c.code + "\""), std::string::npos);
    EXPECT_TRUE(ValidatesAgainst(xml, c.schema));
    const bool third = std::string(c.code).find("(3)") != std::string::npos;
    EXPECT_EQ(xml.find("<DataWystawienia>" + FormatXmlDate(D(c.year, c.month, 10)) +
                       "</DataWystawienia><BFK>1</BFK>") != std::string::npos,
              third);
  }
}

// A KSeF number kept as typed (entry warns and lets it stand) that is no
// KSeF number gives no file: the schema's TNumerKSeF would refuse it. The
// message names the document and its row.
TEST_F(V7Test, AKsefNumberThatIsNoneStopsTheFileNamingItsDocument) {
  SetJpkTimeSource([] { return std::string("2026-03-20T12:00:00"); });
  Doc good = SaleDoc(D(2026, 2, 5), "FV/8/2026", 100, 23);
  good.record.ref = "5260250274-20260205-0100001AF629-09";
  Doc wrong = SaleDoc(D(2026, 2, 6), "FV/9/2026", 100, 23);
  wrong.record.ref = "5260250274-20260206-0100001AF629-00";
  SaveDocs({good, wrong}, 2, 2026);
  V7Document doc(kFirm, 2026, 2, false);
  doc.isNew = doc.rebuilt = true;
  ASSERT_TRUE(doc.BuildFromBooks(true));
  doc.fileTaxpayer = doc.booksTaxpayer;
  doc.fileSums.Assign(doc.booksSums);
  JpkTempFile file;
  ASSERT_TRUE(file.Create("v7", "xml"));
  EXPECT_FALSE(doc.WriteXml(file));
  EXPECT_EQ(answers.lastText().rfind("Nie można utworzyć pliku JPK_V7M, bo dokument nr \"FV/9/2026\" "
                                     "(wiersz sprzedaży nr 2) ma niepoprawny numer KSeF "
                                     "\"5260250274-20260206-0100001AF629-00\" (",
                                     0),
            0u)
      << answers.lastText();
}

// The printed registers: each with its own party and date columns, a row's
// net (the sales' taxed positions, the purchases' K_40 and K_42), tax, margin
// and marks; an empty register is told instead of printed.
TEST_F(V7Test, RegisterPrintouts) {
  std::vector<ReportContent> shown;
  const ReportShowHandler old =
      SetReportShowHandler([&](ReportContent c) { shown.push_back(std::move(c)); });
  V7Document doc(kFirm, 2024, 3, false);
  doc.fileTaxpayer.fullName = "Przykładowa";
  {
    ScopedMsgBoxAnswers boxes;
    PrintV7SalesRegister(doc);
    EXPECT_EQ(boxes.lastText(), "Ewidencja sprzedaży jest pusta - nie ma czego drukować");
  }
  SprzedazRow sale;
  sale.number = "PL5252248481";
  sale.name = "Nabywca";
  sale.document = "FV/1";
  sale.issueDate = D(2024, 3, 5);
  sale.saleDate = D(2024, 3, 4);
  sale.docType = 2;
  sale.K(19) = A(100);
  sale.K(20) = A(23);
  sale.K(11) = A(50);
  sale.margin = true;
  sale.marginAmount = A(7);
  doc.rows().Append(V7RowStore::kFileSales, sale);
  ZakupRow purchase;
  purchase.number = "PL7740001454";
  purchase.name = "Dostawca";
  purchase.document = "Z/1";
  purchase.purchaseDate = D(2024, 3, 1);
  purchase.receiptDate = D(2024, 3, 2);
  purchase.K(40) = A(1000);
  purchase.K(41) = A(230);
  purchase.K(42) = A(200);
  purchase.K(43) = A(46);
  purchase.marks = v7mark::kIMP;
  doc.rows().Append(V7RowStore::kFilePurchases, purchase);
  PrintV7SalesRegister(doc);
  PrintV7PurchaseRegister(doc);
  SetReportShowHandler(old);
  ASSERT_EQ(shown.size(), 2u);
  const struct {
    const char* name;
    const char* title;
    std::vector<std::string> columns;  // the party's and the dates' titles
    std::vector<std::string> cells;
  } cases[] = {
      {"V7S",
       "Ewidencja sprzedaży",
       {"NIP nabywcy", "Nazwa nabywcy", "Data wystawienia", "Data sprzedaży"},
       {"1", "PL5252248481", "Nabywca", "FV/1", FormatPackedDate(D(2024, 3, 5)),
        FormatPackedDate(D(2024, 3, 4)), "150.00", "23.00", "7.00", V7SalesMarks(sale)}},
      {"V7Z",
       "Ewidencja zakupów",
       {"NIP sprzedawcy", "Nazwa sprzedawcy", "Data zakupu", "Data wpływu"},
       {"1", "PL7740001454", "Dostawca", "Z/1", FormatPackedDate(D(2024, 3, 1)),
        FormatPackedDate(D(2024, 3, 2)), "1200.00", "276.00", "", "IMP"}},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    const ReportContent& r = shown[i];
    const auto& c = cases[i];
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.subtitle, "Przykładowa");
    EXPECT_EQ((std::vector<std::string>{r.columns[1].title, r.columns[2].title, r.columns[4].title,
                                        r.columns[5].title}),
              c.columns);
    ASSERT_EQ(r.rows.size(), 1u) << c.name;
    std::vector<std::string> cells;
    for (std::size_t col = 0; col < r.columns.size(); ++col)
      cells.push_back((*r.rows[0])[col].Format(r.columns[col].decimals));
    EXPECT_EQ(cells, c.cells) << c.name;
  }

  // A file of the third edition prints each row's KSeF number or marker last.
  V7Document third(kFirm, 2026, 2, false);
  third.variant = 2;
  sale.ksefNumber = "5260250274-20260205-0100001AF629-09";
  purchase.ksefMark = v7ksef::kBFK;
  third.rows().Append(V7RowStore::kFileSales, sale);
  third.rows().Append(V7RowStore::kFilePurchases, purchase);
  shown.clear();
  SetReportShowHandler([&](ReportContent c) { shown.push_back(std::move(c)); });
  PrintV7SalesRegister(third);
  PrintV7PurchaseRegister(third);
  SetReportShowHandler(old);
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& [report, text] : {std::pair{&shown[0], sale.ksefNumber}, std::pair{&shown[1], std::string("BFK")}}) {
    EXPECT_EQ(report->columns.back().title, "Nr KSeF / oznaczenie");
    ASSERT_EQ(report->rows.size(), 1u);
    EXPECT_EQ((*report->rows[0])[report->columns.size() - 1].Format(0), text);
  }
}

// Rows past what memory keeps (a megabyte; 8,000 rows of long names are
// well past it) go to a spool file in the temporary folder; when it cannot
// be made the build stops and says so.
TEST_F(V7Test, ABuildWhoseRowsCannotBeSpooledIsToldAndFails) {
  std::vector<Doc> docs;
  for (int n = 0; n < 8000; ++n) {
    const std::string number = "FV/" + std::to_string(n + 1) + "/2024";
    docs.push_back(SaleDoc(D(2024, 3, n % 28 + 1), number.c_str(), 100, 23, "7740001454",
                           ("Nabywca " + std::string(150, 'x') + std::to_string(n)).c_str()));
  }
  ASSERT_EQ(SaveDocs(docs, 3, 2024).size(), docs.size());
  const kalder::testing::ScopedEnv tmp("TMPDIR", dir.file("no-such-folder"));
  V7Document doc(kFirm, 2024, 3, false);
  EXPECT_FALSE(doc.BuildFromBooks(true));
  EXPECT_EQ(answers.lastText(), "Nie można zapisać pliku tymczasowego JPK_V7M.");
}

// Only the 31 sum positions have a sum: another number is refused, never
// read or written beside the sums.
TEST(V7RegSumsTest, APositionThatIsNoSumIsRefused) {
  V7RegSums sums;
  const V7RegSums& read = sums;
  for (int position : {-1, 0, 9, 33, 36, 39, 44, 45, 48, 67, 70}) {
    EXPECT_THROW(sums.P(position) = A(1), std::out_of_range) << position;
    EXPECT_THROW((void)read.P(position), std::out_of_range) << position;
  }
  EXPECT_TRUE(sums == V7RegSums());
}

}  // namespace
