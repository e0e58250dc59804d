#include "documents/posting/docprepare.h"

#include <gtest/gtest.h>

#include "documents/closing/monthclosing.h"
#include "documents/posting/batchposting.h"
#include "documents/sources/docssrc.h"
#include "documents/sums/monthsums.h"
#include "documents/tests/postingtest.h"

namespace {

DocRecord VatDoc(int group, double gross, PackedDate date) {
  DocRecord r;
  r.Init(regkind::kBookVat, date, 1);
  r.group = static_cast<std::uint8_t>(group);
  r.netBasic = A(gross / 1.23);
  r.vatBasic = A(gross) - r.netBasic;
  return r;
}

TEST(PrepareOutside, RegisterLinesFromPaymentsAndTheClosingLine) {
  struct Case {
    const char* what;
    DocRecord doc;
    std::vector<DocPayment> payments;
    PrepareContext context;
    std::vector<RegisterLine> lines;
    PackedDate vatDate;
  };
  PrepareContext cash{true, 2024, 0};
  PrepareContext plain{false, 2024, 0};
  DocRecord withVatDate = VatDoc(1, 1000, D(2024, 3, 1));
  withVatDate.DataVAT = D(2024, 3, 25);
  DocRecord euro = VatDoc(2, 1230, D(2024, 3, 1));
  euro.cy_code = "EUR";
  euro.xrate = 40000 * 10 + 4;
  const Case cases[] = {
      {"cash sale paid in two",
       VatDoc(1, 1230, D(2024, 3, 1)),
       {PayOf(D(2024, 3, 5), 500), PayOf(D(2024, 4, 2), 730)},
       cash,
       {{D(2024, 3, 5), A(500), 2}, {D(2024, 4, 2), A(730), 2}},
       0},
      {"cash sale with a VAT date",
       withVatDate,
       {PayOf(D(2024, 3, 5), 400), PayOf(D(2024, 3, 30), 100)},
       cash,
       {{D(2024, 3, 5), A(400), 2}, {D(2024, 3, 25), A(600), 1}},
       D(2024, 3, 25)},
      {"ordinary sale",
       VatDoc(1, 1000, D(2024, 3, 1)),
       {PayOf(D(2024, 3, 5), 400)},
       plain,
       {{D(2024, 3, 1), A(1000), 3}},
       D(2024, 3, 1)},
      {"purchase paid twice a day",
       VatDoc(2, 1230, D(2024, 3, 1)),
       {PayOf(D(2024, 3, 5), 200), PayOf(D(2024, 3, 5), 300), PayOf(D(2024, 3, 9), 2000)},
       cash,
       {{D(2024, 3, 5), A(500), 2}, {D(2024, 3, 9), A(730), 2}},
       0},
      {"payments in PLN of a euro purchase",
       euro,
       {PayOf(D(2024, 3, 5), 400)},
       cash,
       {{D(2024, 3, 5), A(100), 2}},
       0},
  };
  for (const Case& c : cases) {
    DocRecord r = c.doc;
    std::vector<RegisterLine> lines;
    PrepareOutsideDocument(r, c.payments, c.context, lines);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].date, c.lines[i].date) << c.what << " " << i;
      EXPECT_EQ(lines[i].amount, c.lines[i].amount) << c.what << " " << i;
      EXPECT_EQ(lines[i].mask, c.lines[i].mask) << c.what << " " << i;
    }
    EXPECT_EQ(r.DataVAT, c.vatDate) << c.what;
    EXPECT_EQ(r.hasPayments, 1) << c.what;
  }
}

TEST(PrepareOutside, BadDebtMonthsAndTheirDeadlines) {
  const struct {
    PackedDate term, zd, iva;
  } deadlines[] = {
      {D(2019, 3, 10), D(2019, 6, 8), D(2019, 6, 8)},
      {D(2018, 10, 1), D(2019, 2, 28), D(2019, 2, 28)},
      {D(2018, 6, 1), D(2018, 10, 29), D(2018, 10, 29)},
      {D(2012, 3, 1), D(2012, 8, 28), D(2012, 7, 29)},
      {D(2012, 8, 1), D(2013, 1, 1), D(2012, 12, 29)},
      {D(2012, 10, 1), D(2013, 2, 28), D(2013, 2, 28)},
  };
  for (const auto& c : deadlines) {
    EXPECT_EQ(VatZdDeadline(c.term), c.zd) << c.term;
    EXPECT_EQ(IvaDeadline(c.term), c.iva) << c.term;
  }
  PrepareContext plain{false, 2019, 0};
  DocRecord sale = VatDoc(1, 1000, D(2019, 3, 1));
  sale.AgeDate = D(2019, 3, 10);
  sale.InvDate = D(2019, 3, 1);
  std::vector<RegisterLine> lines;
  const std::vector<DocPayment> late = {PayOf(D(2019, 6, 20), 1000)};
  PrepareOutsideDocument(sale, late, plain, lines);
  EXPECT_EQ(sale.VATZD, 2019 * 12 + 5);
  DocRecord carried = VatDoc(1, 1000, D(2019, 3, 1));
  carried.AgeDate = D(2019, 3, 10);
  carried.InvDate = D(2019, 3, 1);
  carried.VATZD = 2020 * 12 + 1;
  PrepareOutsideDocument(carried, late, plain, lines);
  EXPECT_EQ(carried.VATZD, 2020 * 12 + 1);
  DocRecord paid = carried;
  paid.VATZD = 2020 * 12 + 1;
  PrepareOutsideDocument(paid, std::vector<DocPayment>{PayOf(D(2019, 4, 1), 1000)}, plain, lines);
  EXPECT_EQ(paid.VATZD, 0);

  DocRecord purchase = VatDoc(2, 1000, D(2019, 3, 1));
  purchase.AgeDate = D(2019, 3, 10);
  PrepareOutsideDocument(purchase, std::vector<DocPayment>{PayOf(D(2019, 6, 30), 1000)}, plain,
                         lines);
  EXPECT_EQ(purchase.IVA, 0);  // paid by the end of the deadline's month
  purchase.IVA = 0;
  PrepareOutsideDocument(purchase, std::vector<DocPayment>{PayOf(D(2019, 7, 1), 1000)}, plain,
                         lines);
  EXPECT_EQ(purchase.IVA, 2019 * 12 + 5);
}

TEST(PrepareOutside, PurchasesBefore2013AndSalesKeptOutOfTheBook) {
  PrepareContext cash{true, 2012, 0};
  PrepareContext plain{false, 2012, 2};
  std::vector<RegisterLine> lines;
  DocRecord r = VatDoc(2, 1000, D(2012, 5, 2));
  const std::vector<DocPayment> payments = {PayOf(D(2012, 5, 10), 600), PayOf(D(2012, 6, 3), 400)};
  PrepareOutsideDocument(r, payments, cash, lines);
  EXPECT_EQ(r.DataVAT, D(2012, 6, 3));
  EXPECT_TRUE(lines.empty());
  DocRecord settled = VatDoc(2, 1000, D(2012, 5, 2));
  PrepareOutsideDocument(settled, payments, plain, lines);
  EXPECT_EQ(settled.DataVAT, D(2012, 5, 2));
  EXPECT_EQ(settled.hasPayments, 0);
  DocRecord fp = VatDoc(1, 100, D(2012, 5, 2));
  fp.jpkDocType = 1;
  PrepareOutsideDocument(fp, {}, plain, lines);
  EXPECT_EQ(fp.inBook, 0);
}

using SourcesTest = PostingTest;

TEST_F(SourcesTest, TheDocumentsOfAPeriodWithTheirPaymentsOrSalesLines) {
  Doc cash = Sale(5, 1000, 1);
  cash.lines = {{D(2024, 3, 6), A(300), 2},
                {D(2024, 3, 7), A(200), 2},
                {D(2024, 3, 8), A(100), 2},
                {D(2024, 3, 25), A(630), 1}};
  Doc withPayments = Sale(6, 100, 2);
  withPayments.record.hasPayments = 1;
  withPayments.payments = {PayOf(D(2024, 3, 9), 50)};
  Save({cash, withPayments, Purchase(7, 10)});
  Save({Sale(2, 10, 3, 4)}, 4);
  CDocsRegs source(t.ledger, t.docPay, t.sr, D(2024, 3, 1), D(2024, 3, 31), true);
  ASSERT_EQ(source.Open(), 0);
  DocRecord doc;
  std::vector<DocPayment> lines;
  std::vector<std::pair<std::string, int>> got;
  while (source.Next(doc, lines)) got.emplace_back(doc.GetNumber(), static_cast<int>(lines.size()));
  source.Close();
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                     {"FV/1/2024", 3}, {"FV/2/2024", 1}, {"Z/7", 0}}));
}

TEST_F(SourcesTest, BatchPostingSavesOneSeriesWithRegisterLines) {
  BatchPosting batch(t, regkind::kBookVat, kFirm, 2024, 3, 4);
  DocRecord sale = VatDoc(1, 1230, D(2024, 3, 4));
  sale.hasPayments = 1;
  batch.Post(sale, std::vector<DocPayment>{PayOf(D(2024, 3, 8), 230)});
  batch.Post(VatDoc(2, 123, D(2024, 3, 5)), {});
  ASSERT_TRUE(batch.Finish());
  EXPECT_EQ(Column("SELECT RegAmt FROM SR ORDER BY RegDate"), std::vector<std::int64_t>({230}));
  EXPECT_EQ(Column("SELECT PayAmt FROM InputVAT"), std::vector<std::int64_t>({123}));
  EXPECT_EQ(Numbering(2024, 3), Gapless(2, {1}, 1, 0, 1));
}

TEST_F(SourcesTest, ImportedDocumentsSaveInSeriesUnlessTheMonthIsClosed) {
  PrepareContext context{false, 2024, 0};
  std::vector<OutsideDocument> docs;
  for (int day : {3, 4, 5}) docs.push_back({VatDoc(1, 123, D(2024, 3, day)), {}});
  docs[1].record.ord = 2;
  docs[1].record.VATZD = 2024 * 12;
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, true));
  {
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, context, docs));
    EXPECT_EQ(answers.lastText(), "Miesiąc jest zamknięty - nie można importować.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger"), 0);
  }
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, false));
  ASSERT_TRUE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, context, docs));
  EXPECT_EQ(Column("SELECT VATZD FROM Ledger WHERE VATZD IS NOT NULL"),
            std::vector<std::int64_t>{});
  EXPECT_EQ(Numbering(2024, 3), Gapless(3, {1, 2, 3}, 0, 0, 0));
}

TEST_F(SourcesTest, AnImportIsNumberedAmongTheDocumentsInItsMonths) {
  Save({Sale(2, 10, 1), Purchase(5, 20), Sale(10, 30, 3), Purchase(20, 40, 4)});
  Save({Sale(3, 10, 1, 2)}, 2);
  // Before, between and after the documents in place, on their days and
  // orders, and one of the month before.
  std::vector<OutsideDocument> docs;
  for (const Doc& d : {Sale(31, 50, 9), Sale(1, 60, 1), Purchase(5, 70), Sale(10, 80, 2),
                       Sale(10, 90, 3), Purchase(1, 100, 5), Sale(2, 110, 1, 2)})
    docs.push_back({d.record, d.payments});
  ASSERT_TRUE(
      SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs));
  EXPECT_EQ(Numbering(2024, 3), Gapless(10, {1, 2, 3, 4, 5, 6}, 3, 1, 2));
  EXPECT_EQ(Numbering(2024, 2), Gapless(2, {1, 2}, 0, 0, 0));
  ExpectSumsFresh(2024, 2, 3);
}

TEST_F(SourcesTest, AFailedImportLeavesItsMonthsAsTheyWere) {
  Save({Sale(2, 10, 1), Purchase(5, 20)});
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  const std::string before = DumpAll();
  std::vector<OutsideDocument> docs;
  for (const Doc& d : {Sale(1, 60, 1), Purchase(3, 70), Sale(4, 80, 2), Purchase(6, 90, 4)})
    docs.push_back({d.record, d.payments});
  // A fault at the third document's Ledger row, and in each table written
  // after every Ledger row.
  for (const auto& [table, rows] :
       {std::pair{"Ledger", 4}, {"pkpir", 5}, {"InputVAT", 2}, {"SR", 2}}) {
    FailInsertsAfter(table, rows);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(
        SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs))
        << table;
    EXPECT_EQ(answers.asked().size(), 1u) << table;
    EXPECT_TRUE(DumpAll() == before) << table;
    Sql(std::string("DROP TRIGGER temp.fail_") + table);
  }
  ASSERT_TRUE(
      SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs));
  EXPECT_EQ(Numbering(2024, 3), Gapless(6, {1, 2, 3}, 3, 0, 2));
}

}  // namespace
