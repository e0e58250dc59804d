/*
 * Saves, edits and deletes documents in a test firm through DocSeries, WriteEditedDocument and
 * DeleteDocument, then checks the tables. Documents built by the fixture go in as one series;
 * Numbering is compared with Gapless to show that the running numbers have no holes, and
 * ExpectSumsFresh shows that the cached month sums still match. The refusal tests dump the tables,
 * attempt a save, edit or delete that must fail, and expect the same dump afterwards.
 * ScopedMsgBoxAnswers, declared before such a call, records the messages shown. The last test
 * covers the marks that close a month and the VAT settings of a month.
 */
#include <gtest/gtest.h>

#include "documents/closing/monthclosing.h"
#include "documents/posting/docedit.h"
#include "documents/posting/docseries.h"
#include "documents/record/docschanged.h"
#include "documents/tests/postingtest.h"

namespace {

TEST_F(PostingTest, ASeriesWritesEveryRowAndNumbersTheMonth) {
  // Created before the first save, since it counts only the windows opened while it is installed.
  RecordedProgress progress;
  Doc sale = Sale(5, 1000, 7);
  // The 500 paid leaves 1000 + 230 - 500 = 730 open, the open_amt expected below.
  sale.payments = {PayOf(D(2024, 3, 20), 500)};
  sale.record.hasPayments = 1;
  const auto ids = Save({Sale(10, 100, 8), Purchase(3, 200), sale, Purchase(12, 50, 4)});
  ASSERT_EQ(ids.size(), 4u);
  // Four book rows, two sales and two purchases under RZ; RZB has one number because the group 4
  // purchase gets none there.
  EXPECT_EQ(Numbering(2024, 3), Gapless(4, {1, 2}, 2, 0, 1));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM doc_pay"), std::vector<std::int64_t>{1});
  EXPECT_EQ(Read(ids[2]).open_amt, A(730));
  EXPECT_EQ(progress.windows, 1);
  EXPECT_EQ(progress.texts,
            std::vector<std::string>({"Zapisywanie dokumentów...", "Numerowanie dokumentów..."}));
  // Both steps, saving and numbering, ran over the four documents.
  EXPECT_EQ(progress.ranges, std::vector<int>({4, 4}));

  // Three documents save under the wait cursor.
  Save({Sale(1, 10, 1), Sale(2, 10, 2), Sale(31, 10, 9)});
  // The count is still the one from the first save, so the limit for showing a window lies between
  // three and four documents.
  EXPECT_EQ(progress.windows, 1);
  EXPECT_EQ(Numbering(2024, 3), Gapless(7, {1, 2, 3, 4, 5}, 2, 0, 1));
  ExpectSumsFresh(2024, 3, 3);
}

// The year decides where input VAT numbers are kept: the 2012 purchase has RZ and RZB in its
// Ledger row and no InputVAT row, the 2013 one has an InputVAT row and -1 in the Ledger's RZ.
TEST_F(PostingTest, PurchaseNumbersLiveInLedgerBefore2013) {
  Doc old = Purchase(20, 100, 2, 12, 2012);
  Doc now = Purchase(20, 100, 2, 1, 2013);
  const auto ids = Save({old}, 12, 2012);
  Save({now}, 1, 2013);
  EXPECT_EQ(Column("SELECT DocID FROM InputVAT"), std::vector<std::int64_t>({ids[0] + 1}));
  const DocRecord stored = Read(ids[0]);
  EXPECT_EQ(stored.RZ, 1);
  EXPECT_EQ(stored.RZB, 1);
  EXPECT_EQ(Read(ids[0] + 1).RZ, -1);
}

TEST_F(PostingTest, AFailureAtTheThirdOfFiveKeepsEveryTableAndTheEntries) {
  Save({Sale(1, 10, 1), Purchase(2, 10)});
  // Fills the cached sums before the dump, so the save fails with a cached month in place and not
  // an empty one.
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  const std::string before = DumpAll();
  DocSeries series = NewSeries();
  for (const Doc& d :
       {Sale(3, 100, 2), Purchase(4, 50), Sale(5, 70, 3), Purchase(6, 20, 4), Sale(7, 5, 4)})
    series.Add(d.record, d.lines, d.payments);
  // Two Ledger rows exist already, so a limit of 4 lets two new ones in and stops at the third of
  // the five.
  FailInsertsAfter("Ledger", 4);
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(series.Save());
  EXPECT_EQ(answers.asked().size(), 1u);
  EXPECT_TRUE(DumpAll() == before);
  // A failed Save keeps the added documents, which lets the same object be saved again below; a
  // successful one empties it.
  EXPECT_EQ(series.Count(), 5);
  // Once the fault is gone the same series saves.
  Sql("DROP TRIGGER temp.fail_Ledger");
  EXPECT_TRUE(series.Save());
  EXPECT_EQ(series.Count(), 0);
  // Two documents in place and five new make seven book rows, four sales and three purchases under
  // RZ, of which the two of group 2 also have RZB.
  EXPECT_EQ(Numbering(2024, 3), Gapless(7, {1, 2, 3, 4}, 3, 0, 2));
  ExpectSumsFresh(2024, 3, 3);
}

TEST_F(PostingTest, AClosedMonthTakesNoDocument) {
  // The mark is set before the dump, so the comparison covers only what the refused save did.
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, true));
  const std::string before = DumpAll();
  DocSeries series = NewSeries();
  const Doc d = Sale(3, 100, 2);
  series.Add(d.record, d.lines, d.payments);
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(series.Save());
  EXPECT_EQ(answers.lastText(), "Miesiąc MAR.2024 jest zamknięty. Nie można dodawać dokumentów.");
  EXPECT_TRUE(DumpAll() == before);
  EXPECT_EQ(series.Count(), 1);
}

// A document whose figures are each within the amount's range but whose
// total, or whose figure in złoty, is not (the largest amount is
// 922 337 203 685 477,58) would leave its book row and register line
// without an amount: the series and the edit refuse it, naming the figure,
// and nothing changes. Within the range it is saved:
// 400 000 000 000 000,00 at two rates make 800 000 000 000 000,00.
TEST_F(PostingTest, ADocumentWithAFigurePastTheAmountsRangeIsNotSaved) {
  const auto ids = Save({Sale(3, 100, 1)});
  const struct {
    const char* what;
    std::int64_t net;  // at the basic and the reduced rate, no VAT
    const char* currency;
    const char* figure;  // refused with it; saved without
  } cases[] = {
      {"sum of nets", 600'000'000'000'000, "PLN", "Suma netto"},
      // 300 000 000 000 000,00 EUR at 4,3215 is 1 296 450 000 000 000,00 zł.
      {"in złoty", 300'000'000'000'000, "EUR", "Kwota netto (podstawowa) w złotych"},
      {"within", 400'000'000'000'000, "PLN", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d = Sale(5, 0, 2);
    DocRecord& r = d.record;
    // Equal nets at two rates let each figure stay in range while the sum leaves it: twice 600
    // trillion is 1200 trillion, against a limit of about 922 trillion.
    r.netBasic = r.netReduced = Zloty(c.net);
    r.vatBasic = CAmount();
    if (std::string(c.currency) != "PLN") {
      // The total of 600 trillion EUR still fits, so in this case it is the conversion of a single
      // net that goes out of range.
      r.cy_code = c.currency;
      r.xrate = 432154;  // 43215 with 4 decimals
    }
    // The totals follow from the figures set above, and the register line below takes the gross.
    r.ComputeTotals();
    d.lines = {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}};
    const DocRecord old = Read(ids[0]);
    DocRecord edited = r;
    edited.ID = old.ID;
    const std::string before = DumpAll();
    ScopedMsgBoxAnswers answers;
    DocSeries series = NewSeries();
    series.Add(r, d.lines, d.payments);
    const bool saved = series.Save();
    // Taken now, because the edit below can show a message of its own and lastText gives the
    // latest.
    const std::string seriesText = answers.lastText();
    const bool edit =
        WriteEditedDocument(t, regkind::kBookVat, kFirm, old, edited, d.lines, {}, false);
    // The accepted case ends with exactly two book rows, which also shows that the refused cases
    // before it added none.
    if (!c.figure) {
      EXPECT_TRUE(saved && edit) << answers.lastText();
      // In whole złoty: the sale saved and the one edited into it.
      EXPECT_EQ(Column("SELECT reg_amt FROM pkpir"),
                (std::vector<std::int64_t>{800'000'000'000'000, 800'000'000'000'000}));
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(edit);
    const std::string named = std::string(c.figure) +
                              " dokumentu nr FV/2/2024 z dnia 2024-03-05 przekracza zakres kwoty.";
    EXPECT_EQ(seriesText, named + "\nDokumenty nie zostały zapisane.");
    EXPECT_EQ(answers.lastText(), named + "\nDokument nie został zapisany.");
    EXPECT_TRUE(DumpAll() == before);
  }
}

// A posting the tax book has no column for was booked as sales revenue
// (column 7): a book-only document of group 7 with 555,00, a fixed-asset
// purchase of 999,00 in a book without VAT registers (a fixed asset is no
// book entry; its write-offs are costs, column 13). Every writer refuses such
// a document, naming it and its posting, and nothing changes; the control, a
// purchase of goods (column 10), is saved and counted there alone.
TEST_F(PostingTest, APostingTheBookHasNoColumnForIsRefusedNotMadeRevenue) {
  const auto ids = Save({Sale(3, 100, 1)});
  // Turns a VAT purchase into a document for the book alone: net, VAT and register lines are
  // cleared, and the amount goes straight into bookAmount and totalAmount.
  const auto bookOnly = [](int group, double amount) {
    Doc d = Purchase(12, 0, group);
    DocRecord& r = d.record;
    r.inVat = 0;
    r.inBook = 1;
    r.subKind = 0;
    r.netBasic = r.vatBasic = CAmount();
    r.bookAmount = r.totalAmount = A(amount);
    r.SetNumber(group == 5 ? "ST/1" : "R/7");
    d.lines.clear();
    return d;
  };
  const struct {
    const char* what;
    Doc doc;
    const char* told;  // nullptr: saved
  } cases[] = {
      {"group 7", bookOnly(7, 555),
       "Dokument nr R/7 z dnia 2024-03-12 ma dekret do grupy 7, której nie ma w księdze przychodów "
       "i rozchodów."},
      {"a fixed asset", bookOnly(5, 999),
       "Dokument nr ST/1 z dnia 2024-03-12 ma dekret „nabycie środka trwałego”: środka trwałego "
       "nie zapisuje się w "
       "księdze przychodów i rozchodów (w koszty idą jego odpisy amortyzacyjne), a firma nie "
       "prowadzi rejestrów VAT."},
      {"goods", bookOnly(2, 777), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = DumpAll();
    ScopedMsgBoxAnswers answers;
    // Built by hand because NewSeries uses kBookVat, where a fixed asset has a VAT register to go
    // to and is accepted.
    DocSeries series(t, regkind::kBook, kFirm, 2024, 3, false);
    series.Add(c.doc.record, c.doc.lines, c.doc.payments);
    const bool saved = series.Save();
    const std::string seriesText = answers.lastText();
    const DocRecord old = Read(ids[0]);
    DocRecord edited = c.doc.record;
    edited.ID = old.ID;
    // The accepted case ends before the edit, which would replace the sale of 100 that pz2 is
    // checked against.
    if (!c.told) {
      EXPECT_TRUE(saved) << seriesText;
      MonthSumsArray sums(kFirm, 2024, 3, 3);
      ASSERT_TRUE(sums.Compute(false));
      EXPECT_EQ(sums[3].pz7, A(777));
      EXPECT_EQ(sums[3].pz2, A(100));
      continue;
    }
    const bool edit = WriteEditedDocument(t, regkind::kBook, kFirm, old, edited, {}, {}, false);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(edit);
    EXPECT_EQ(seriesText, std::string(c.told) + "\nDokumenty nie zostały zapisane.");
    EXPECT_EQ(answers.lastText(), std::string(c.told) + "\nDokument nie został zapisany.");
    EXPECT_EQ(series.Count(), 1);
    EXPECT_TRUE(DumpAll() == before);
  }
}

TEST_F(PostingTest, AnEditKeepsTheRowsThatDidNotMove) {
  Doc twoLines = Sale(10, 1000, 5);
  // The gross is 1230, so the lines are 400 and 830; being of one document and day, they share a
  // running number.
  const CAmount gross = twoLines.record.GrossTotal();
  twoLines.lines = {{D(2024, 3, 10), A(400), 2}, {D(2024, 3, 10), gross - A(400), 3}};
  const auto ids = Save({Sale(3, 100, 1), twoLines, Sale(20, 50, 9)});
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  const std::string sr = Dump("SR", "DocID, RegDate, RegAmt");
  const std::string book = Dump("pkpir", "doc_id");

  // Only the description: the rows stay, the month's sums go stale.
  DocRecord old = Read(ids[1]);
  DocRecord changed = old;
  changed.SetDescription("inny opis");
  std::vector<RegisterLine> lines = twoLines.lines;
  ASSERT_TRUE(WriteEditedDocument(t, regkind::kBookVat, kFirm, old, changed, lines, {}, false));
  EXPECT_EQ(Dump("SR", "DocID, RegDate, RegAmt"), sr);
  EXPECT_EQ(Dump("pkpir", "doc_id"), book);
  EXPECT_EQ(Read(ids[1]).description, "inny opis");
  EXPECT_EQ(Scalar("SELECT ver FROM sums2"), 0);

  // One of the two lines of a day changes its amount: edited in place.
  const std::int64_t lineId =
      Scalar(std::string("SELECT RegNum FROM SR WHERE DocID = ") + std::to_string(ids[1]));
  // Read again, since the edit above changed the stored record.
  old = Read(ids[1]);
  // The lines go from 400 and 830 to 300 and 930, so the gross stays 1230.
  lines[0].amount = A(300);
  lines[1].amount = gross - A(300);
  // With inserts into SR made to abort, the edit can pass only by updating its rows, not by
  // deleting and writing them again.
  Sql("CREATE TEMP TRIGGER no_sr_insert BEFORE INSERT ON main.SR BEGIN SELECT RAISE(ABORT, 'x'); "
      "END");
  ASSERT_TRUE(WriteEditedDocument(t, regkind::kBookVat, kFirm, old, old, lines, {}, false));
  Sql("DROP TRIGGER temp.no_sr_insert");
  EXPECT_EQ(Column(std::string("SELECT RegAmt FROM SR WHERE DocID = ") + std::to_string(ids[1]) +
                   " ORDER BY RegAmt"),
            std::vector<std::int64_t>({300, 930}));  // whole złoty of 300,00 and 930,00
  // RegNum is the running number, the same for both lines, so one value is enough to compare.
  EXPECT_EQ(Scalar(std::string("SELECT RegNum FROM SR WHERE DocID = ") + std::to_string(ids[1])),
            lineId);

  // A new order moves the sale behind the last one; the numbers follow.
  old = Read(ids[1]);
  changed = old;
  changed.ord = 30;
  ASSERT_TRUE(WriteEditedDocument(t, regkind::kBookVat, kFirm, old, changed, lines, {}, false));
  // Numbers run by date before order, so the sale of the 10th still stands between those of the
  // 3rd and the 20th, and its two lines share number 2.
  EXPECT_EQ(Numbering(2024, 3), Gapless(3, {1, 2, 2, 3}, 0, 0, 0));
  // A sale turned into a purchase leaves no sales line behind.
  old = Read(ids[2]);
  Doc purchase = Purchase(20, 50);
  ASSERT_TRUE(WriteEditedDocument(t, regkind::kBookVat, kFirm, old, purchase.record, purchase.lines,
                                  {}, false));
  // The document of the 20th gives up sales number 3 and takes the first RZ and RZB, while its
  // book row stays third.
  EXPECT_EQ(Numbering(2024, 3), Gapless(3, {1, 2, 2}, 1, 0, 1));
  ExpectSumsFresh(2024, 3, 3);
}

TEST_F(PostingTest, DeletingRenumbersFromTheDeletedPlace) {
  const auto ids = Save({Sale(1, 10, 1), Purchase(2, 20), Sale(3, 30, 2), Purchase(4, 40),
                         Sale(5, 50, 3), Purchase(6, 60, 4)});
  std::vector<std::int32_t> heard;
  const int listener =
      AddDocumentsChangedListener([&](std::int32_t firm) { heard.push_back(firm); });
  // DeleteDocument works on the record the Ledger stands on, so it has to be positioned first.
  GoTo(ids[2]);
  int asked = 0;
  // The callback is the confirmation: it runs once, and its true lets the deletion go on.
  ASSERT_TRUE(DeleteDocument(t, kFirm, [&] { return ++asked > 0; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Read(ids[3]).ID, ids[3]);
  // Read above left the Ledger on ids[3], so it must be moved again.
  GoTo(ids[1]);
  ASSERT_TRUE(DeleteDocument(t, kFirm));
  // The listener refers to a local vector and must be gone before the test ends.
  RemoveDocumentsChangedListener(listener);
  EXPECT_EQ(heard, std::vector<std::int32_t>({kFirm, kFirm}));
  // Left are the sales of the 1st and 5th and the purchases of the 4th and 6th, the last of them
  // in group 4 and so without RZB.
  EXPECT_EQ(Numbering(2024, 3), Gapless(4, {1, 2}, 2, 0, 1));
  EXPECT_EQ(
      Scalar(std::string("SELECT COUNT(*) FROM InputVAT WHERE DocID = ") + std::to_string(ids[1])),
      0);
  ExpectSumsFresh(2024, 3, 3);
}

TEST_F(PostingTest, AFailedDeleteChangesNothing) {
  Doc paid = Purchase(2, 20);
  paid.record.hasPayments = 1;
  paid.payments = {PayOf(D(2024, 3, 10), 10)};
  const auto ids = Save({Sale(1, 10, 1), paid, Sale(3, 30, 2)});
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  const std::string before = DumpAll();
  // The paid purchase has a row in each of these tables, so each round breaks a different part of
  // the deletion.
  for (const char* table : {"InputVAT", "doc_pay", "Ledger"}) {
    FailDeletesOf(table);
    GoTo(ids[1]);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(DeleteDocument(t, kFirm)) << table;
    EXPECT_EQ(answers.asked().size(), 1u) << table;
    EXPECT_TRUE(DumpAll() == before) << table;
    // Dropped so that the next round meets its own fault alone.
    Sql(std::string("DROP TRIGGER temp.faild_") + table);
  }
}

TEST_F(PostingTest, AnUnreadableMonthRefusesWithTheDatabaseMessageOnly) {
  const auto ids = Save({Sale(1, 10, 1)});
  const std::string before = DumpAll();
  // Without pms the closing mark cannot be read, which has to count as a failure and not as an
  // open month.
  Sql("ALTER TABLE pms RENAME TO pms_away");
  {
    ScopedMsgBoxAnswers answers;
    DocSeries series = NewSeries();
    const Doc d = Sale(3, 100, 2);
    series.Add(d.record, d.lines, d.payments);
    EXPECT_FALSE(series.Save());
    ASSERT_EQ(answers.asked().size(), 1u);
    // The state of the month is unknown, so the one message must not claim that it is closed.
    EXPECT_EQ(answers.lastText().find("zamknięty"), std::string::npos);
    EXPECT_EQ(series.Count(), 1);
  }
  {
    ScopedMsgBoxAnswers answers;
    GoTo(ids[0]);
    bool asked = false;
    EXPECT_FALSE(DeleteDocument(t, kFirm, [&] { return asked = true; }));
    // The month is checked before the user is asked to confirm.
    EXPECT_FALSE(asked);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText().find("zamknięty"), std::string::npos);
  }
  {
    ScopedMsgBoxAnswers answers;
    // -1 is a failed read, where 0 would mean that no month of the range is closed.
    EXPECT_EQ(FirstClosedPayrollMonth(kFirm, D(2024, 1, 1), D(2024, 12, 31)), -1);
    // A month whose mark cannot be read counts as closed, so a caller that looks at this result
    // alone does not write into it.
    EXPECT_TRUE(IsMonthClosedForDocuments(kFirm, 2024, 3));
    EXPECT_FALSE(SetMonthClosedForDocuments(kFirm, 2024, 3, true));
  }
  EXPECT_TRUE(DumpAll() == before);
}

TEST_F(PostingTest, MonthMarksAndSettings) {
  EXPECT_FALSE(IsMonthClosedForDocuments(kFirm, 2024, 3));
  EXPECT_EQ(FirstClosedPayrollMonth(kFirm, D(2024, 1, 1), D(2024, 12, 31)), 0);
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 5, true));
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 2, true));
  // Months count as year * 12 + month - 1, so May 2024 is 24292. February is closed too but lies
  // before the range.
  EXPECT_EQ(FirstClosedPayrollMonth(kFirm, D(2024, 3, 1), D(2024, 12, 31)), 2024 * 12 + 4);
  EXPECT_EQ(FirstClosedPayrollMonth(kFirm, D(2024, 3, 1), D(2024, 4, 30)), 0);
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, true));
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 3, false));
  // Closing and reopening March leaves a single row in pms, not one for each change.
  EXPECT_EQ(
      Scalar(std::string("SELECT COUNT(*) FROM pms WHERE mth = ") + std::to_string(2024 * 12 + 2)),
      1);
  EXPECT_FALSE(IsMonthClosedForDocuments(kFirm, 2024, 3));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2024, 4, true, true, 2, A(12.5)));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2024, 6, false, false, 1, A(3)));
  // These rows are indexed from zero: rows[3] is April and rows[5] June, whereas sums[3] in
  // MonthSumsArray is March.
  MonthSettings settings(kFirm, 2024, 3, 5);
  // June was saved with 1, but the range ends in May, so Load must leave this 9 alone.
  settings.rows[5].pv2 = 9;
  ASSERT_TRUE(settings.Load());
  EXPECT_EQ(settings.rows[3].not_pv0a, 0);
  EXPECT_EQ(settings.rows[3].pv0b, 1);
  EXPECT_EQ(settings.rows[3].pv2, 2);
  EXPECT_EQ(settings.rows[3].pv1ed, A(12.5));
  EXPECT_EQ(settings.rows[5].pv2, 9);  // outside the range
}

}  // namespace
