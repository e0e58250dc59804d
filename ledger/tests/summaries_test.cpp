#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "documents/tests/firmdbtest.h"
#include "firms/firmrecord.h"
#include "ledger/print/bookanalyses.h"
#include "ledger/print/summaries.h"
#include "ledger/stock/stocktake.h"
#include "ledger/tests/printtest.h"

namespace {

class SummariesTest : public FirmDbTest {
 protected:
  // A month's cached sums: columns and values in ten-thousandths.
  void Sums(int year, int month, const std::string& columns, const std::string& values) {
    char dt[16];
    std::snprintf(dt, sizeof dt, "%04d-%02d-01", year, month);
    Sql("INSERT INTO sums2 (dt, ver" + (columns.empty() ? "" : ", " + columns) + ") VALUES ('" + dt +
        "', 21" + (values.empty() ? "" : ", " + values) + ")");
    ZeroUnsetSums();
  }
  ParsedPage OnlyPage() {
    auto pages = hooks.capture.Parsed();
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? ParsedPage() : pages[0];
  }

  ScopedNumberFormat format{NumberFormatSettings{",", " ", true}};
  ScopedPrintHooks hooks;
  ScopedMsgBoxAnswers answers;
  FirmHead head{"Firma Pełna", "Polna 1, 00-950 Warszawa", "5260250274", ""};
};

TEST_F(SummariesTest, BookSummaryShowsResearchColumnByYearAndMarks) {
  struct Case {
    int year;
    PackedDate start;
    int markMonth;  // a month with the research mark, 0 none
    bool shown;
  } cases[] = {{2015, 0, 1, false},
               {2016, 0, 0, false},
               {2016, 0, 1, true},  // a mark before the printed range counts
               {2016, MakePackedDate(2016, 4, 8), 0, true},
               {2017, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Sql("DELETE FROM sums2");
    hooks.capture.pages.clear();
    for (int m = 1; m <= 3; ++m)
      Sums(c.year, m, "pz2, pz10, br, koszty_br",
           m == 3 ? "1234500, 0, 0, 0" : m == c.markMonth ? "0, 0, -1, 10000" : "0, 0, 0, 0");
    PrintBookSummaryRange(kFirm, head, c.start, c.year, 3, 3);
    ParsedPage p = OnlyPage();
    EXPECT_EQ(p.Find("16") != nullptr, c.shown);
    EXPECT_EQ(p.Find("w art.26e ustawy o PIT") != nullptr, c.shown);
    // One month and the total: zero amounts blank.
    const PageText* mar = p.Find("MAR.");
    ASSERT_TRUE(mar);
    EXPECT_EQ(p.Row(mar->y), "MAR.|123,45|123,45");
    EXPECT_EQ(p.Row(mar->y - 16), "razem|123,45|123,45");
  }
  EXPECT_TRUE(OnlyPage().Find("Podsumowanie księgi przychodów i rozchodów za MAR.2017"));
}

// In the year the business began, a closing stocktaking without an opening
// typed counts from an opening of 0 in the income (PIT act art. 24 ust. 2):
// the summary says so under the table; with the opening typed it says
// nothing.
TEST_F(SummariesTest, BookSummaryTellsTheFirstYearsOpeningTakenAsNone) {
  MakeFirm("/");
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  firm.SetStartDate(MakePackedDate(2025, 1, 2));
  ASSERT_TRUE(firm.Save());
  Sums(2025, 12, "pz2, pz7", "800000000, 500000000");
  Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (2025, 12, 300000000)");
  const std::string note =
      "Spisu z natury na początek roku 2025 nie wpisano: w roku rozpoczęcia działalności przyjęto "
      "go w "
      "wysokości 0,00 zł (art. 24 ust. 2 ustawy o PIT).";
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    if (typed) Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (2024, 12, 0)");
    hooks.capture.pages.clear();
    PrintBookSummaryRange(kFirm, head, firm.StartDate(), 2025, 12, 12);
    ParsedPage p = OnlyPage();
    ASSERT_TRUE(p.Find("GRU."));
    EXPECT_EQ(p.Find(note) != nullptr, !typed);
    // The analyses' income with stock takes the same pair: 80 000,00 less
    // (0 + 50 000,00 - 30 000,00).
    BookFigures f;
    ASSERT_TRUE(LoadBookFigures(kFirm, 2025, 1, 12, f));
    EXPECT_EQ(f.opening, CAmount());
    EXPECT_EQ(f.closing, CAmount::FromRaw(300000000));
  }
}

TEST_F(SummariesTest, RyczaltSummaryInTheLayoutOfItsYear) {
  struct Case {
    int year;
    std::string rates;
    std::string march;
    const char* columns = "income200, income085, income100, spare3";
    const char* values = "10000, 30000, 50000, 70000";
  } cases[] = {
      // Positions 0 and 2 (20 %, 8,5 %), 10 % beside the total; 131 not shown.
      {2020, "M-c|20%|17%|8.5%|5.5%|3.0%|5+6+7+8+9|10%", "MAR.|1,00|3,00|4,00|5,00"},
      // 131 under "8,5% / 12,5%", between 15 % and 10 %.
      {2021, "M-c|17%|15%|8,5% / 12,5%|10%|8,5%|5,5%|3%|(5+6+7+8+9+10+11)", "MAR.|1,00|7,00|5,00|3,00|16,00"},
      // Revenue at 2 % (spare6, the lump-sum act's art. 12 ust. 1 from 2016)
      // adds its column after the 3 % one, inside the total: 5,00 zł at 2 %
      // and 3,00 zł at 3 % make 8,00 zł.
      {2020, "M-c|20%|17%|8.5%|5.5%|3.0%|2.0%|5+6+7+8+9+10|10%", "MAR.|3,00|5,00|8,00", "income030, spare6",
       "30000, 50000"},
      {2021, "M-c|17%|15%|8,5% / 12,5%|10%|8,5%|5,5%|3%|2%|(5+6+7+8+9+10+11+12)", "MAR.|3,00|5,00|8,00",
       "income030, spare6", "30000, 50000"},
      {2025, "M-c|17%|15%|14%|8,5% / 12,5%|12%|10%|8,5%|5,5%|3%|2%|+11+12+13+14)", "MAR.|3,00|5,00|8,00",
       "income030, spare6", "30000, 50000"},
      {2023, "M-c|17%|15%|14%|8,5% / 12,5%|12%|10%|8,5%|5,5%|3%|+11+12+13)",
       "MAR.|1,00|7,00|5,00|3,00|16,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + c.columns);
    Sql("DELETE FROM sums2");
    hooks.capture.pages.clear();
    Sums(c.year, 3, c.columns, c.values);
    PrintRyczaltSummaryRange(kFirm, head, c.year, 3, 3);
    ParsedPage p = OnlyPage();
    const PageText* m = p.Find("M-c");
    ASSERT_TRUE(m);
    EXPECT_EQ(p.Row(m->y), c.rates);
    const PageText* mar = p.Find("MAR.");
    ASSERT_TRUE(mar);
    EXPECT_EQ(p.Row(mar->y), c.march);
    const PageText* total = p.Find("Razem");
    ASSERT_TRUE(total);
    EXPECT_EQ(p.Row(total->y), "Razem" + c.march.substr(4));
  }
  // Layout 3's head: NIP under the address, no REGON line; title 24 under it.
  ParsedPage p = OnlyPage();
  const PageText* nip = p.Find("NIP 5260250274");
  const PageText* title = p.Find("Podsumowanie ewidencji przychodów za MAR.2023");
  ASSERT_TRUE(nip && title);
  EXPECT_DOUBLE_EQ(nip->y, 584 - 106);
  EXPECT_DOUBLE_EQ(title->y, nip->y - 24);
}

TEST_F(SummariesTest, TradeMarginWithAndWithoutOtherRevenue) {
  Sums(2024, 4, "pz2, pz6, pz7", "10000000, 2000000, 6000000");  // 1000, 200, 600
  StockTakeSet set;
  set.Init(kFirm, 2024);
  std::array<CAmount, 13> values{};
  std::array<bool, 13> present{};
  values[3] = CAmount::FromRaw(1000000);  // end of March: 100
  values[4] = CAmount::FromRaw(3000000);  // end of April: 300
  present[3] = present[4] = true;
  ASSERT_TRUE(set.Save(values, present, false));

  answers.Push(IDNO);
  ReportTradeMarginRange("Firma", kFirm, 2024, 4, 4);
  ParsedPage p = OnlyPage();
  // S 1000; Z = 600 + 100 - 300 = 400; M = 600: 150 % on cost, 60 % on sales.
  EXPECT_EQ(p.Row(728), "S. Sprzedaż towarów i usług|1 000,00 zł");
  EXPECT_EQ(p.Row(728 - 77), "400,00 zł");
  EXPECT_EQ(p.Row(728 - 101), "M. Marża handlowa (S - Z)|600,00 zł");
  EXPECT_EQ(p.Row(728 - 113), "\"od stu\"      ((S - Z) / Z)|150,00 % ");
  EXPECT_EQ(p.Row(728 - 125), "\" w stu\"      ((S - Z) / S)|60,00 % ");
  EXPECT_FALSE(p.HasHorizontal(700, 448, 544));
  EXPECT_EQ(answers.asked().front().text, "Czy zaliczyć do sprzedaży pozostałe przychody?");

  hooks.capture.pages.clear();
  answers.Push(IDYES);
  ReportTradeMarginRange("Firma", kFirm, 2024, 4, 4);
  p = OnlyPage();
  EXPECT_EQ(p.Row(687), "1 200,00 zł");
  EXPECT_TRUE(p.HasHorizontal(700, 448, 544));
  EXPECT_EQ(p.Row(687 - 101), "M. Marża handlowa (S - Z)|800,00 zł");

  hooks.capture.pages.clear();
  answers.Push(IDCANCEL);
  ReportTradeMarginRange("Firma", kFirm, 2024, 4, 4);
  EXPECT_TRUE(hooks.capture.pages.empty());
}

TEST_F(SummariesTest, ProfitabilityOfALossAndIncomeWithStock) {
  Sums(2024, 5, "pz2, pz8, pz11", "1000000, 500000, 1500000");  // 100; costs 50 + 150
  ReportProfitabilityRange("Firma", kFirm, 2024, 5, 5);
  ParsedPage p = OnlyPage();
  EXPECT_EQ(p.Row(704), "D. Dochód (P - K)|-100,00 zł");
  EXPECT_EQ(p.Row(668), "D / P|-100,00 % ");
  EXPECT_EQ(p.Row(656), "D / K|-50,00 % ");
  EXPECT_EQ(p.Row(644), "K / P|200,00 % ");

  hooks.capture.pages.clear();
  ReportIncomeWithStockRange(kFirm, head, 2024, 5, 5);
  p = OnlyPage();
  const double G = 764;  // the NIP line; no REGON
  EXPECT_EQ(p.Row(G - 124), " Razem koszty uzyskania przychodów|200,00");
  EXPECT_EQ(p.Row(G - 172), "    - koszty uzyskania przychodów|-200,00");
  EXPECT_EQ(p.Row(G - 188), " DOCHÓD|-100,00");
}

}  // namespace
