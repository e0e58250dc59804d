/*
 * Checks how documents from outside are completed before posting, and how documents are read back
 * and imported. The PrepareOutside tests use no fixture: they give PrepareOutsideDocument a
 * record, its payments and a context, and compare the register lines, the VAT date and the
 * bad-debt months it works out. The SourcesTest tests run CDocsRegs, BatchPosting and
 * SaveOutsideDocuments on the posting fixture's firm and check the tables. Month fields such as
 * VATZD and IVA count year * 12 + month - 1, with 0 for none.
 */
#include "documents/posting/docprepare.h"

#include <gtest/gtest.h>

#include "database/pool/dbhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/batchposting.h"
#include "documents/sources/docssrc.h"
#include "documents/sums/monthsums.h"
#include "documents/tests/postingtest.h"

namespace {

// VAT is the gross less the net and not a percentage, so the two add up to the gross however the
// division rounds; 1230 gives 1000 and 230.
DocRecord VatDoc(int group, double gross, PackedDate date) {
  DocRecord r;
  r.Init(regkind::kBookVat, date, 1);
  r.group = static_cast<std::uint8_t>(group);
  r.netBasic = A(gross / 1.23);
  r.vatBasic = A(gross) - r.netBasic;
  return r;
}

// The register lines a document was given against those expected.
void ExpectLines(const std::vector<RegisterLine>& lines, const std::vector<RegisterLine>& expected,
                 const char* what) {
  // Stops here when the counts differ, so the loop cannot index past the shorter vector.
  ASSERT_EQ(lines.size(), expected.size()) << what;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].date, expected[i].date) << what << " " << i;
    EXPECT_EQ(lines[i].amount, expected[i].amount) << what << " " << i;
    EXPECT_EQ(lines[i].mask, expected[i].mask) << what << " " << i;
  }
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
  // The first member chooses the cash method, the second is the year.
  PrepareContext cash{true, 2024, 0};
  PrepareContext plain{false, 2024, 0};
  DocRecord withVatDate = VatDoc(1, 1000, D(2024, 3, 1));
  // With a VAT date, what is unpaid by then is taxed on it: 1000 less the 400 of 5 March leaves
  // 600. The 100 of 30 March comes later and adds no line.
  withVatDate.DataVAT = D(2024, 3, 25);
  DocRecord euro = VatDoc(2, 1230, D(2024, 3, 1));
  euro.cy_code = "EUR";
  // The last digit is the number of decimals, so the rate is 4.0000 and the 400 paid in PLN
  // becomes a line of 100 EUR.
  euro.xrate = 40000 * 10 + 4;
  // In the expected masks, 2 marks a line made by a payment, 1 the rest falling on the VAT date
  // and 3 a sale taxed whole on one date. The purchase paid twice a day shows two more rules: 200
  // and 300 of one day merge into 500, and of the later 2000 only 1230 - 500 = 730 counts. An
  // expected VAT date of 0 means that the payments alone set the dates.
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
    // A copy, because the call writes into the record.
    DocRecord r = c.doc;
    std::vector<RegisterLine> lines;
    PrepareOutsideDocument(r, c.payments, c.context, lines);
    ExpectLines(lines, c.lines, c.what);
    EXPECT_EQ(r.DataVAT, c.vatDate) << c.what;
    EXPECT_EQ(r.hasPayments, 1) << c.what;
  }
}

TEST(PrepareOutside, BadDebtMonthsAndTheirDeadlines) {
  // The deadline is 90 days after the term if that falls in 2019, as with 10.3.2019, and 150 days
  // for the terms of 2018. For the term of 1.3.2012, VAT-ZD takes 180 days and IVA 150. The term
  // of 1.8.2012 lies on the border: its 150 days end on 29.12.2012, which IVA keeps, while VAT-ZD
  // moves to 1.1.2013.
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
  // The deadline is 8 June 2019, so the payment of 20 June is late and VATZD becomes June.
  sale.AgeDate = D(2019, 3, 10);
  sale.InvDate = D(2019, 3, 1);
  std::vector<RegisterLine> lines;
  const std::vector<DocPayment> late = {PayOf(D(2019, 6, 20), 1000)};
  PrepareOutsideDocument(sale, late, plain, lines);
  EXPECT_EQ(sale.VATZD, 2019 * 12 + 5);
  DocRecord carried = VatDoc(1, 1000, D(2019, 3, 1));
  carried.AgeDate = D(2019, 3, 10);
  carried.InvDate = D(2019, 3, 1);
  // A month already set, here February 2020, is kept as long as the debt was unpaid at the
  // deadline.
  carried.VATZD = 2020 * 12 + 1;
  PrepareOutsideDocument(carried, late, plain, lines);
  EXPECT_EQ(carried.VATZD, 2020 * 12 + 1);
  DocRecord paid = carried;
  paid.VATZD = 2020 * 12 + 1;
  // Payment in full on 1 April, before the deadline, clears even a month that was carried in.
  PrepareOutsideDocument(paid, std::vector<DocPayment>{PayOf(D(2019, 4, 1), 1000)}, plain, lines);
  EXPECT_EQ(paid.VATZD, 0);

  DocRecord purchase = VatDoc(2, 1000, D(2019, 3, 1));
  purchase.AgeDate = D(2019, 3, 10);
  // A purchase is judged by the whole month: 30 June is in time although the deadline is 8 June,
  // while the sale above, paid on 20 June, was late.
  PrepareOutsideDocument(purchase, std::vector<DocPayment>{PayOf(D(2019, 6, 30), 1000)}, plain,
                         lines);
  EXPECT_EQ(purchase.IVA, 0);  // paid by the end of the deadline's month
  purchase.IVA = 0;
  PrepareOutsideDocument(purchase, std::vector<DocPayment>{PayOf(D(2019, 7, 1), 1000)}, plain,
                         lines);
  // One day into July the correction is due, and it belongs to the month of the deadline, not of
  // the payment.
  EXPECT_EQ(purchase.IVA, 2019 * 12 + 5);
}

// The cash method (VAT act art. 21 ust. 1): a sale is taxed when the money
// comes, a part received before the delivery too (art. 19a ust. 8); an
// intra-Community supply is left out of the method (art. 21 ust. 6) and
// keeps the general tax point (art. 20 ust. 1: the invoice's date). A
// purchase is deducted no earlier than its event.
TEST(PrepareOutside, TheCashMethodTaxesAnAdvanceOnItsDayAndLeavesAnIntraCommunitySupplyOut) {
  PrepareContext cash{true, 2025, 0};
  // 10 000 + 2 300 invoiced 15.4.2025, 6 150 received 20.3 and 6 150 on
  // 10.5: 5 000 / 1 150 in the first quarter, 5 000 / 1 150 in the second.
  DocRecord advance = VatDoc(1, 12300, D(2025, 4, 15));
  DocRecord wdt;
  wdt.Init(regkind::kBookVat, D(2025, 2, 15), 1);
  wdt.group = 1;
  wdt.netZero = A(10000);
  // This marks the zero-rate sale as an intra-Community supply. It gets one line of the full 10
  // 000 on its own date although the context is the cash method, and the payment in May adds
  // nothing.
  wdt.zeroRateKind = 2;
  // Paid on 20 March but dated 15 April, so its line moves to the later date, while the advance on
  // the sale keeps the day it came.
  DocRecord purchase = VatDoc(2, 1230, D(2025, 4, 15));
  struct Case {
    const char* what;
    DocRecord doc;
    std::vector<DocPayment> payments;
    std::vector<RegisterLine> lines;
    PackedDate vatDate;
  };
  const Case cases[] = {
      {"advance before the delivery",
       advance,
       {PayOf(D(2025, 3, 20), 6150), PayOf(D(2025, 5, 10), 6150)},
       {{D(2025, 3, 20), A(6150), 2}, {D(2025, 5, 10), A(6150), 2}},
       0},
      {"intra-Community supply paid in May",
       wdt,
       {PayOf(D(2025, 5, 5), 10000)},
       {{D(2025, 2, 15), A(10000), 3}},
       D(2025, 2, 15)},
      {"purchase paid before its event",
       purchase,
       {PayOf(D(2025, 3, 20), 1230)},
       {{D(2025, 4, 15), A(1230), 2}},
       0},
  };
  for (const Case& c : cases) {
    DocRecord r = c.doc;
    std::vector<RegisterLine> lines;
    PrepareOutsideDocument(r, c.payments, cash, lines);
    ExpectLines(lines, c.lines, c.what);
    EXPECT_EQ(r.DataVAT, c.vatDate) << c.what;
  }
}

// VAT act art. 89a ust. 2 pkt 5: the relief while three years (two before
// 2021) counted from the end of the year of issue have not passed; the
// VAT-ZD month is the month of the 90th day after the payment term.
TEST(PrepareOutside, TheVatZdMonthWithinTheLimitOfTheYearOfIssue) {
  PrepareContext plain{false, 2026, 0};
  struct Case {
    const char* what;
    PackedDate issued, term;
    // VATZD as it stands before the call; zd is what it must be afterwards.
    std::uint16_t carried;
    std::uint16_t zd;
  };
  // The last case shows that the year of the relief picks the limit: the 90th day falls in May
  // 2021, so an invoice of 2018 has three years, to the end of 2021. Two years would have ended
  // with 2020 and given 0. A carried month past the limit is replaced by the computed one, so
  // January 2027 turns into November 2026.
  const Case cases[] = {
      // Issued 2022: the relief until the end of 2025; the 90th day 30.1.2026.
      {"2022, due 1.11.2025", D(2022, 6, 1), D(2025, 11, 1), 0, 0},
      // Issued 2023: until the end of 2026; the 90th day 30.11.2026.
      {"2023, due 1.9.2026", D(2023, 1, 10), D(2026, 9, 1), 0, 2026 * 12 + 10},
      // Issued 2023, a later month carried within the limit, one past it.
      {"2023, carried December 2026", D(2023, 1, 10), D(2026, 9, 1), 2026 * 12 + 11,
       2026 * 12 + 11},
      {"2023, carried January 2027", D(2023, 1, 10), D(2026, 9, 1), 2027 * 12, 2026 * 12 + 10},
      // Before 2021 two years: issued 2017, the 90th day 30.1.2020.
      {"2017, due 1.11.2019", D(2017, 6, 1), D(2019, 11, 1), 0, 0},
      {"2017, due 1.9.2019", D(2017, 6, 1), D(2019, 9, 1), 0, 2019 * 12 + 10},
      // Issued 2018, relief in 2021: three years.
      {"2018, due 1.3.2021", D(2018, 6, 1), D(2021, 3, 1), 0, 2021 * 12 + 4},
  };
  for (const Case& c : cases) {
    DocRecord sale = VatDoc(1, 12300, c.issued);
    sale.InvDate = c.issued;
    sale.AgeDate = c.term;
    sale.VATZD = c.carried;
    std::vector<RegisterLine> lines;
    // 100 of 12 300, paid after all the deadlines above, leaves the debt open at each of them.
    PrepareOutsideDocument(sale, std::vector<DocPayment>{PayOf(D(2027, 6, 1), 100)}, plain, lines);
    EXPECT_EQ(sale.VATZD, c.zd) << c.what;
  }
}

TEST(PrepareOutside, PurchasesBefore2013AndSalesKeptOutOfTheBook) {
  PrepareContext cash{true, 2012, 0};
  PrepareContext plain{false, 2012, 2};
  std::vector<RegisterLine> lines;
  DocRecord r = VatDoc(2, 1000, D(2012, 5, 2));
  const std::vector<DocPayment> payments = {PayOf(D(2012, 5, 10), 600), PayOf(D(2012, 6, 3), 400)};
  // A cash-method purchase before 2013 gets no register lines. Its VAT date is the day the gross
  // was paid off: 600 on 10 May and 400 on 3 June make the 1000.
  PrepareOutsideDocument(r, payments, cash, lines);
  EXPECT_EQ(r.DataVAT, D(2012, 6, 3));
  EXPECT_TRUE(lines.empty());
  DocRecord settled = VatDoc(2, 1000, D(2012, 5, 2));
  // Outside the cash method the same payments do not move the VAT date, which stays the document's
  // own.
  PrepareOutsideDocument(settled, payments, plain, lines);
  EXPECT_EQ(settled.DataVAT, D(2012, 5, 2));
  EXPECT_EQ(settled.hasPayments, 0);
  DocRecord fp = VatDoc(1, 100, D(2012, 5, 2));
  fp.jpkDocType = 1;
  // With jpkDocType 1 in this context the sale comes back marked as not for the book.
  PrepareOutsideDocument(fp, {}, plain, lines);
  EXPECT_EQ(fp.inBook, 0);
}

using SourcesTest = PostingTest;

TEST_F(SourcesTest, TheDocumentsOfAPeriodWithTheirPaymentsOrSalesLines) {
  // hasPayments is not set here, so the payments are read back from the sales lines: the three
  // with mask 2. The 630 with mask 1 is the unpaid rest, 1230 - 600, and is not reported as a
  // payment.
  Doc cash = Sale(5, 1000, 1);
  cash.lines = {{D(2024, 3, 6), A(300), 2},
                {D(2024, 3, 7), A(200), 2},
                {D(2024, 3, 8), A(100), 2},
                {D(2024, 3, 25), A(630), 1}};
  Doc withPayments = Sale(6, 100, 2);
  withPayments.record.hasPayments = 1;
  withPayments.payments = {PayOf(D(2024, 3, 9), 50)};
  Save({cash, withPayments, Purchase(7, 10)});
  // An April sale, outside the period given to the source, which must not appear in the result.
  Save({Sale(2, 10, 3, 4)}, 4);
  CDocsRegs source(t.ledger, t.docPay, t.sr, D(2024, 3, 1), D(2024, 3, 31), true);
  ASSERT_EQ(source.Open(), 0);
  DocRecord doc;
  std::vector<DocPayment> lines;
  std::vector<std::pair<std::string, int>> got;
  while (source.Next(doc, lines)) got.emplace_back(doc.GetNumber(), static_cast<int>(lines.size()));
  source.Close();
  // The counts 3, 1 and 0 also show that the list is refilled for each document and not added to;
  // a purchase without payments still comes through, with an empty list.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                     {"FV/1/2024", 3}, {"FV/2/2024", 1}, {"Z/7", 0}}));
}

// A sales line or a payment of no amount (a NULL the reading took as 0,00,
// a payment of nothing in the exported package) stops the source with the
// damaged value naming its table and field.
TEST_F(SourcesTest, ALineOrAPaymentOfNoAmountStopsTheSource) {
  Doc cash = Sale(5, 1000, 1);
  cash.lines = {{D(2024, 3, 6), A(300), 2}, {D(2024, 3, 25), A(930), 1}};
  Doc withPayments = Sale(6, 100, 2);
  withPayments.record.hasPayments = 1;
  withPayments.payments = {PayOf(D(2024, 3, 9), 50)};
  Save({cash, withPayments});
  const std::string march6 = std::to_string(D(2024, 3, 6));
  // The tables hold amounts in ten-thousandths, so the repairs write 3000000 for 300,00 and 500000
  // for 50,00.
  const struct {
    std::string damage, repair, told;
  } cases[] = {
      {"UPDATE SR SET RegAmt = NULL WHERE RegDate = " + march6,
       "UPDATE SR SET RegAmt = 3000000 WHERE RegDate = " + march6,
       "Uszkodzona wartość w tabeli SR pole RegAmt rekord "},
      {"UPDATE doc_pay SET amt = NULL", "UPDATE doc_pay SET amt = 500000",
       "Uszkodzona wartość w tabeli doc_pay pole amt rekord "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    Sql(c.damage);
    CDocsRegs source(t.ledger, t.docPay, t.sr, D(2024, 3, 1), D(2024, 3, 31), true);
    ASSERT_EQ(source.Open(), 0);
    DocRecord doc;
    std::vector<DocPayment> lines;
    // Open has succeeded by now, so the damage must come out as an exception while the documents
    // are read.
    try {
      while (source.Next(doc, lines)) {
      }
      ADD_FAILURE() << "the source read every document";
    } catch (const platform::dao::CdbException& e) {
      EXPECT_NE(FormatDbErrorText(e).find(c.told), std::string::npos) << FormatDbErrorText(e);
    }
    source.Close();
    // Undone before the next case: the cash sale is read first, and its broken line would stop the
    // source before it reached the damaged payment.
    Sql(c.repair);
  }
}

TEST_F(SourcesTest, BatchPostingSavesOneSeriesWithRegisterLines) {
  BatchPosting batch(t, regkind::kBookVat, kFirm, 2024, 3, 4);
  DocRecord sale = VatDoc(1, 1230, D(2024, 3, 4));
  sale.hasPayments = 1;
  batch.Post(sale, std::vector<DocPayment>{PayOf(D(2024, 3, 8), 230)});
  batch.Post(VatDoc(2, 123, D(2024, 3, 5)), {});
  ASSERT_TRUE(batch.Finish());
  // The sale is registered by the 230 received and not by its gross of 1230, while the purchase,
  // posted without payments, is registered at its whole 123.
  EXPECT_EQ(Column("SELECT RegAmt FROM SR ORDER BY RegDate"), std::vector<std::int64_t>({230}));
  EXPECT_EQ(Column("SELECT PayAmt FROM InputVAT"), std::vector<std::int64_t>({123}));
  EXPECT_EQ(Numbering(2024, 3), Gapless(2, {1}, 1, 0, 1));
}

TEST_F(SourcesTest, ImportedDocumentsSaveInSeriesUnlessTheMonthIsClosed) {
  PrepareContext context{false, 2024, 0};
  std::vector<OutsideDocument> docs;
  for (int day : {3, 4, 5}) docs.push_back({VatDoc(1, 123, D(2024, 3, day)), {}});
  docs[1].record.ord = 2;
  // January 2024 lies before the document's own date; after the import no Ledger row may hold a
  // VATZD.
  docs[1].record.VATZD = 2024 * 12;
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, true));
  {
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, context, docs));
    // The import refuses a closed month with a text of its own, different from that of a series,
    // and writes no Ledger row.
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
  // Given out of date order, as the numbers must follow date, then order, then ID. The second sale
  // of the 10th has the same order, 3, as one already there, so the ID decides between them.
  for (const Doc& d : {Sale(31, 50, 9), Sale(1, 60, 1), Purchase(5, 70), Sale(10, 80, 2),
                       Sale(10, 90, 3), Purchase(1, 100, 5), Sale(2, 110, 1, 2)})
    docs.push_back({d.record, d.payments});
  ASSERT_TRUE(
      SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs));
  // The fixed asset has no book row.
  EXPECT_EQ(Numbering(2024, 3), Gapless(9, {1, 2, 3, 4, 5, 6}, 3, 1, 2));
  // The import was called for March, yet the February sale is numbered and summed in its own
  // month.
  EXPECT_EQ(Numbering(2024, 2), Gapless(2, {1, 2}, 0, 0, 0));
  ExpectSumsFresh(2024, 2, 3);
}

TEST_F(SourcesTest, AFailedImportLeavesItsMonthsAsTheyWere) {
  Save({Sale(2, 10, 1), Purchase(5, 20)});
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  // Caches the month's sums before the dump, so that each failed import starts with them in place.
  ASSERT_TRUE(sums.Compute(false));
  const std::string before = DumpAll();
  std::vector<OutsideDocument> docs;
  for (const Doc& d : {Sale(1, 60, 1), Purchase(3, 70), Sale(4, 80, 2), Purchase(6, 90, 4)})
    docs.push_back({d.record, d.payments});
  // A fault at the third document's Ledger row, and in each table written
  // after every Ledger row.
  for (const auto& [table, rows] :
       {std::pair{"Ledger", 4}, {"pkpir", 5}, {"InputVAT", 2}, {"SR", 2}}) {
    // The limits include rows already there: two in Ledger and pkpir, one in InputVAT and SR. The
    // fault therefore comes at the import's third Ledger row, fourth book row, second purchase or
    // second sales line.
    FailInsertsAfter(table, rows);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(
        SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs))
        << table;
    EXPECT_EQ(answers.asked().size(), 1u) << table;
    EXPECT_TRUE(DumpAll() == before) << table;
    Sql(std::string("DROP TRIGGER temp.fail_") + table);
  }
  // With the triggers dropped the same documents go in, so the four failed attempts left nothing
  // that blocks or doubles them.
  ASSERT_TRUE(
      SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2024, 3, PrepareContext{}, docs));
  EXPECT_EQ(Numbering(2024, 3), Gapless(6, {1, 2, 3}, 3, 0, 2));
}

}  // namespace
