// The advances from the books: a firm's revenue and costs from its monthly
// sums and stocktakings, weighted by the owner's shares in runs, beside a
// source kept outside the books.
#include <gtest/gtest.h>

#include "documents/install/documentsinstall.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "documents/sums/monthsums.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/incomesources.h"
#include "firms/ownerrecord.h"
#include "firms/periods.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "ledger/print/bookanalyses.h"
#include "ledger/print/taxbookprint.h"
#include "ledger/stock/stocktake.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/bookdata.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"

namespace {

using namespace ownertaxdata;

class BooksTest : public OwnerTaxTest {
 protected:
  BooksTest() {
    InstallDocumentsServices();
    InstallStockTakeReader();
  }
  ~BooksTest() override {
    SetFirmFiguresSource(nullptr);
    SetStockTakeReader({});
  }

  std::int32_t MakeFirm() { return bookdata::MakeFirm(); }

  // A month of documents through the register: sales, other revenue and four
  // kinds of costs, each amount different by month.
  void BookMonth(std::int32_t firmId, int month) {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    DocTables t;
    t.Open(*ref.GetDatabase());
    DocSeries series(t, regkind::kBookVat, firmId, 2024, month, false);
    struct Line {
      int group, subKind;
      CAmount net;
    } lines[] = {{1, 1, Zloty(10000) + Grosze(11111 * month)},
                 {1, 2, Zloty(300) + Grosze(701 * month)},
                 {2, 1, Zloty(4000) + Grosze(3333 * month)},
                 {3, 1, Zloty(150, 50)},
                 {4, 2, Zloty(2500)},
                 {4, 3, Zloty(800) + Grosze(1003 * month)}};
    int ord = 0;
    for (const Line& l : lines) {
      DocRecord r;
      r.Init(regkind::kBookVat, MakePackedDate(2024, month, 10 + ord), 1);
      r.group = static_cast<std::uint8_t>(l.group);
      r.subKind = static_cast<std::uint8_t>(l.subKind);
      r.netToBook = l.group == 1 ? 0 : 1;
      r.netBasic = l.net;
      r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
      r.ComputeTotals();
      r.ord = ++ord;
      r.SetNumber("D/" + std::to_string(month) + "/" + std::to_string(ord));
      r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
      series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
    }
    EXPECT_TRUE(series.Save());
    t.Close();
  }

  // One document of the month in a register kind without VAT: revenue at a
  // lump-sum rate, or a cost of the tax book (group 2 to 4); a negative
  // amount is a correction.
  void BookOne(std::int32_t firmId, int kind, int month, int day, int group, std::uint8_t rateCode,
               CAmount net, const std::string& number, int year = 2024) {
    EXPECT_TRUE(bookdata::BookOne(firmId, kind, MakePackedDate(year, month, day), group, rateCode, net, number))
        << number << " " << answers.lastText();
  }

  // A firm whose business began on the date.
  std::int32_t MakeFirmBegun(PackedDate started) {
    const std::int32_t firm = MakeFirm();
    FirmRecord record;
    EXPECT_TRUE(record.Load(firm));
    record.SetStartDate(started);
    EXPECT_TRUE(record.Save());
    return firm;
  }

  // The year's income as the returns take it: revenue less costs with the
  // changes of stock.
  CAmount YearIncome(std::int32_t firm, int year) {
    CAmount revenues[12], costs[12];
    EXPECT_TRUE(LoadZrdStatRevenueCosts(firm, year, revenues, costs, true, false));
    CAmount income;
    for (int m = 0; m < 12; ++m) income += revenues[m] - costs[m];
    return income;
  }

  void Stock(std::int32_t firmId, int year, int month, CAmount value) {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    ref.GetDatabase()->Execute("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (?, ?, ?)",
                               platform::dao::dbFailOnError,
                               {platform::dao::Variant(static_cast<std::int16_t>(year)),
                                platform::dao::Variant(static_cast<std::int16_t>(month)),
                                platform::dao::Variant::Currency(value.GetRaw())});
  }
};

TEST_F(BooksTest, SeptembersAdvancesEqualTheTaxBookSummaryWeightedInRuns) {
  const std::int32_t firm = MakeFirm();
  for (int m = 1; m <= 9; ++m) BookMonth(firm, m);
  // The stocktakings: 1000.00 at the start of the year, 800.00 at the end of June.
  Stock(firm, 2023, 12, Zloty(1000));
  Stock(firm, 2024, 6, Zloty(800));
  const std::int32_t outside =
      MakeSource("Warsztat", true, false, 2024, {500, 600, 700, 800, 900, 1000, 1100, 1200, 1300},
                 {100, 100, 100, 100, 100, 100, 100, 100, 100});
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(owner, {Share(true, firm, 2024, 1, 2024, 6, {1, 50, 100}), Share(true, firm, 2024, 7, 2050, 12),
                    Share(false, outside, 2024, 1, 2024, 12)});

  // What the tax-book summary shows month by month.
  MonthSumsArray sums(firm, 2024, 1, 9);
  ASSERT_TRUE(sums.Compute(false));
  CAmount revenueHalf, costsHalf, revenueWhole, costsWhole;
  for (int m = 1; m <= 9; ++m) {
    const BookColumns c = BookColumnsOfSums(sums[m]);
    const CAmount revenue = c[2], costs = c[3] + c[4] + c[7];
    (m <= 6 ? revenueHalf : revenueWhole) += revenue;
    (m <= 6 ? costsHalf : costsWhole) += costs;
  }
  ASSERT_FALSE(revenueHalf.IsZero());
  // The firm's figures answer, with the stocktaking change in June's costs.
  CAmount revenues[12], costs[12];
  ASSERT_TRUE(LoadZrdStatRevenueCosts(firm, 2024, revenues, costs, true, true));
  EXPECT_EQ(revenues[0], BookColumnsOfSums(sums[1])[2]);
  const BookColumns june = BookColumnsOfSums(sums[6]);
  EXPECT_EQ(costs[5], june[3] + june[4] + june[7] + Zloty(200));
  costsHalf += Zloty(200);

  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  ASSERT_EQ(general.size(), 2u);
  const CAmount revenue =
      MultiplyAmountByDouble(revenueHalf, 0.5).Round(2) + revenueWhole + Zloty(8100);
  const CAmount cost = MultiplyAmountByDouble(costsHalf, 0.5).Round(2) + costsWhole + Zloty(900);

  answers.Push(IDYES);  // no earlier month was saved
  Pit5Computation pit5(owner, 2024, 9, "J. Nowak");
  ASSERT_TRUE(pit5.Prepare(general, rental, false));
  EXPECT_EQ(pit5.businessRevenue, revenue);
  EXPECT_EQ(pit5.businessCosts, cost);
  ASSERT_EQ(pit5.GetBusinessSources().size(), 2u);
  const IncomeSourceLine& firmLine = pit5.GetBusinessSources()[1];
  EXPECT_EQ(firmLine.sharePercent, "100,00");
  EXPECT_EQ(firmLine.revenueWhole, revenueHalf + revenueWhole);
  EXPECT_TRUE(firmLine.IsWeighted());
  EXPECT_EQ(pit5.taxBase, CAmount(revenue - cost).Round(0));

  answers.Push(IDYES);
  Pit5LComputation pit5l(owner, 2024, 9, "J. Nowak");
  ASSERT_TRUE(pit5l.Prepare(general, false));
  EXPECT_EQ(pit5l.businessRevenue, revenue);
  EXPECT_EQ(pit5l.businessCosts, cost);
  EXPECT_EQ(pit5l.taxOnBase, MulAmountByRatio(CAmount(revenue - cost).Round(0), CRatio(1900)).Round(2));
}

TEST_F(BooksTest, ACostCorrectionLowersTheMonthsCostsAndTheAdvance) {
  const std::int32_t firm = MakeFirm();
  BookOne(firm, regkind::kBook, 3, 4, 1, 0, Zloty(10000), "S/1");
  BookOne(firm, regkind::kBook, 3, 5, 2, 0, Zloty(3000), "Z/1");
  BookOne(firm, regkind::kBook, 3, 6, 4, 0, Zloty(1000, 50), "K/1");
  BookOne(firm, regkind::kBook, 3, 20, 2, 0, Zloty(-400, -25), "KOR/Z/1");
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(owner, {Share(true, firm, 2024, 1, 2050, 12, {1, 50, 100})});
  CAmount revenues[12], costs[12];
  ASSERT_TRUE(LoadZrdStatRevenueCosts(firm, 2024, revenues, costs, true, true));
  EXPECT_EQ(revenues[2], Zloty(10000));
  EXPECT_EQ(costs[2], Zloty(3600, 25));
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  Pit5Computation pit5(owner, 2024, 3, "J. Nowak");
  ASSERT_TRUE(pit5.Prepare(general, rental, false));
  EXPECT_EQ(pit5.businessRevenue, Zloty(5000));
  EXPECT_EQ(pit5.businessCosts, Zloty(1800, 13));  // half of 3 600,25, half away
  EXPECT_EQ(pit5.taxBase, Zloty(3200));
}

TEST_F(BooksTest, ALumpSumFirmsRevenueByRateReachesTheOwnersComputationAtHisShare) {
  const std::int32_t firm = MakeFirm();
  PitPeriodEntry lumpSum;
  lumpSum.yearCode = 9;  // 2024
  lumpSum.form = 0;
  ASSERT_TRUE(WritePitPeriods(firm, &lumpSum, 1));
  struct Line {
    std::uint8_t code;
    CAmount net;
  } lines[] = {{1, Zloty(1000, 1)},
               {3, Zloty(2000)},
               {8, Zloty(3000, 3)},
               {5, Zloty(400)},
               {3, Zloty(-200, -1)}};
  CAmount byPosition[kLumpSumPositions] = {};
  int day = 1;
  for (const Line& l : lines) {
    BookOne(firm, regkind::kLumpSum, 3, day, 1, l.code, l.net, "R/" + std::to_string(day));
    byPosition[RatePositionOfCode(l.code)] += l.net;
    ++day;
  }
  const std::int32_t ownerId = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(ownerId, {Share(true, firm, 2024, 1, 2050, 12, {1, 50, 100})});
  OwnerRecord owner;
  ASSERT_TRUE(owner.Load(ownerId));
  TaxHub hub(HubOwner::FromRecord(owner, 2024), 2024);
  ASSERT_TRUE(hub.LoadData());
  ASSERT_EQ(hub.LumpSumSources().size(), 1u);
  EXPECT_TRUE(hub.general.empty());

  answers.Push(IDYES);  // January and February never computed
  LumpSumComputation computation(hub.LumpSumOwnerFor(3, 3));
  ASSERT_TRUE(computation.Prepare(hub.LumpSumSources())) << answers.lastText();
  for (int p = 0; p < kLumpSumPositions; ++p)
    EXPECT_EQ(computation.revenue()[static_cast<std::size_t>(p)],
              MultiplyAmountByDouble(byPosition[p], 0.5).Round(2))
        << p;
  EXPECT_EQ(computation.revenue()[static_cast<std::size_t>(RatePositionOfCode(3))], Zloty(900));
}

// A firm begun on 2 January 2025 with no goods: sales 80 000,00, goods
// bought 50 000,00, 30 000,00 of them in stock at the end of the year, no
// opening stocktaking typed. The income is revenue less costs adjusted by the
// stock's change from the start (PIT act art. 24 ust. 2), the opening of a
// business begun without goods 0 (§ 27 of the tax-book regulation of
// 23.12.2019): 80 000 - (0 + 50 000 - 30 000) = 60 000,00, as with the
// opening typed as 0. Before, the closing stocktaking changed no cost
// (income 30 000,00). In a later year an opening not typed is still none.
TEST_F(BooksTest, TheFirstYearsMissingOpeningStockIsNone) {
  const struct {
    const char* what;
    int started;
    bool openingTyped;
    std::int64_t income;
  } cases[] = {{"no opening in the first year", 2025, false, 60000},
               {"the opening typed as 0", 2025, true, 60000},
               {"no opening in a later year", 2024, false, 30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t firm = MakeFirmBegun(MakePackedDate(c.started, 1, 2));
    BookOne(firm, regkind::kBook, 3, 10, 1, 1, Zloty(80000), "S/1", 2025);
    BookOne(firm, regkind::kBook, 2, 5, 2, 1, Zloty(50000), "Z/1", 2025);
    // As the stocktaking dialog saves them.
    StockTakeSet set;
    set.Init(firm, 2025);
    std::array<CAmount, StockTakeSet::kSlots> values{};
    std::array<bool, StockTakeSet::kSlots> present{};
    present[12] = true;
    values[12] = Zloty(30000);
    present[0] = c.openingTyped;
    ASSERT_TRUE(set.Save(values, present, false));
    EXPECT_EQ(YearIncome(firm, 2025), Zloty(c.income));
  }
}

// A business begun on 1 July 2025, its goods of 12 000,00 counted at the end
// of June (§ 27 ust. 1 of the tax-book regulation: the stocktaking at the
// start of a business), 18 000,00 at the end of the year, goods bought for
// 40 000,00 and sales of 60 000,00: the income is 60 000 - (12 000 + 40 000 -
// 18 000) = 26 000,00 (PIT act art. 24 ust. 2) in the year's figures, the
// annual return's attachment and the book's analysis alike, never 38 000,00
// from an opening of none; September's advance counts no change of stock
// yet, 60 000 - 40 000 = 20 000,00 (not 32 000,00). Begun on 31 July, its
// first day's stocktaking is the one at the end of July; begun on 15 July,
// one at the end of July is no start stocktaking and the opening is none.
TEST_F(BooksTest, TheStocktakingAtTheStartOfABusinessOpensItsYear) {
  const struct {
    const char* what;
    PackedDate started;
    int startSlot;
    std::int64_t income;
    std::int64_t september;
  } cases[] = {{"begun 1 July, counted at the end of June", MakePackedDate(2025, 7, 1), 6, 26000, 20000},
               {"begun 31 July, counted that day", MakePackedDate(2025, 7, 31), 7, 26000, 20000},
               {"begun 15 July, counted at the end of July", MakePackedDate(2025, 7, 15), 7, 38000, 32000}};
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t firm = MakeFirmBegun(c.started);
    BookOne(firm, regkind::kBook, 8, 5, 2, 1, Zloty(40000), "Z/1", 2025);
    BookOne(firm, regkind::kBook, 9, 10, 1, 1, Zloty(60000), "S/1", 2025);
    Stock(firm, 2025, c.startSlot, Zloty(12000));
    Stock(firm, 2025, 12, Zloty(18000));
    EXPECT_EQ(YearIncome(firm, 2025), Zloty(c.income));
    // The book's analysis of the year.
    BookFigures figures;
    ASSERT_TRUE(LoadBookFigures(firm, 2025, 1, 12, figures));
    EXPECT_EQ(figures.sales - (figures.purchases + figures.opening - figures.closing), Zloty(c.income));
    // The annual return's attachment and September's advance.
    SetShares(owner, {Share(true, firm, 2025, 1, 2050, 12)});
    CIncomeSrcList0 lump, general, rental;
    ASSERT_TRUE(CollectIncomeSources(owner, 2025, lump, general, rental, nullptr));
    answers.Push(IDYES);  // no earlier month was saved
    Pit5Computation pit5(owner, 2025, 9, "J. Nowak");
    ASSERT_TRUE(pit5.Prepare(general, rental, false)) << answers.lastText();
    EXPECT_EQ(pit5.businessRevenue - pit5.businessCosts, Zloty(c.september));
    TaxpayerIdFields persons[2];
    PITB17Pg page(owner, &persons[0]);
    page.variant = 5;
    page.taxYear = 2025;
    int answer = 0;
    ASSERT_TRUE(page.FillFromSources(general, answer)) << answers.lastText();
    EXPECT_EQ(page.totalRevenue - page.totalCosts, Zloty(c.income));
  }
}

TEST(StockTakeChanges, TheEndOfTheYearCountsInTheDecemberAdvanceOnlyUnderItsFlag) {
  auto zl = [](int v) { return CAmount::FromRaw(std::int64_t{v} * 10000); };
  FirmStockTakes stock;
  stock.present[0] = stock.present[3] = stock.present[12] = true;
  stock.values[0] = zl(1000);
  stock.values[3] = zl(1500);
  stock.values[12] = zl(1200);
  struct Case {
    int year;
    bool byFlag, flag;
    int december;
  } cases[] = {
      {2024, true, false, 0},  // a December advance without the flag
      {2024, true, true, 300},
      {2024, false, false, 300},  // the whole year always
      {2011, true, false, 300},   // before 2012 always
  };
  for (const Case& c : cases) {
    stock.decemberFlag = c.flag;
    CAmount costs[12] = {};
    AddStockTakeChanges(stock, c.year, c.byFlag, costs);
    EXPECT_EQ(costs[2], zl(-500)) << c.year;
    EXPECT_EQ(costs[11], zl(c.december)) << c.year << c.byFlag << c.flag;
  }
  // Without an opening stocktaking the first one opens.
  FirmStockTakes later;
  later.present[4] = later.present[8] = true;
  later.values[4] = zl(700);
  later.values[8] = zl(400);
  CAmount costs[12] = {};
  AddStockTakeChanges(later, 2024, true, costs);
  EXPECT_EQ(costs[3], CAmount());
  EXPECT_EQ(costs[7], zl(300));
}

// The owner's forms of a firm whose sales pass the amount's range
// (922 337 203 685 477,5807) in the year, each month within it (one sale in
// January and one in February): refused by the source's sum and its
// period, nothing computed or saved. The control of 400 000 000 000 000,00
// a month gives the firm's revenue of 800 000 000 000 000,00 (by hand).
enum class OwnerForm { kPit5, kPit5L, kPitB };

struct YearRangeCase {
  const char* what;
  OwnerForm form;
  const char* monthRevenue;
  const char* told;  // nullptr for the control
};

std::ostream& operator<<(std::ostream& os, const YearRangeCase& c) { return os << c.what; }

class OwnerYearRangeTest : public BooksTest, public ::testing::WithParamInterface<YearRangeCase> {};

TEST_P(OwnerYearRangeTest, TheSourcesSumPastTheRangeIsToldAndNothingIsMadeOfIt) {
  const YearRangeCase& c = GetParam();
  const std::int32_t firm = MakeFirm();
  BookOne(firm, regkind::kBook, 1, 10, 1, 0, A(c.monthRevenue), "S/1");
  BookOne(firm, regkind::kBook, 2, 10, 1, 0, A(c.monthRevenue), "S/2");
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(owner, {Share(true, firm, 2024, 1, 2050, 12)});
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  if (!c.told) answers.Push(IDYES);  // January of the advances never saved
  const std::size_t asked = answers.asked().size();
  bool made = false;
  CAmount revenue;
  switch (c.form) {
    case OwnerForm::kPit5: {
      Pit5Computation pit5(owner, 2024, 2, "J. Nowak");
      made = pit5.Prepare(general, rental, false);
      revenue = pit5.businessRevenue;
      break;
    }
    case OwnerForm::kPit5L: {
      Pit5LComputation pit5l(owner, 2024, 2, "J. Nowak");
      made = pit5l.Prepare(general, false);
      revenue = pit5l.businessRevenue;
      break;
    }
    case OwnerForm::kPitB: {
      TaxpayerIdFields persons[2];
      PITB17Pg page(owner, &persons[0]);
      page.variant = 5;
      page.taxYear = 2024;
      int answer = 0;
      made = page.FillFromSources(general, answer);
      revenue = page.totalRevenue;
      break;
    }
  }
  if (!c.told) {
    ASSERT_TRUE(made) << answers.lastText();
    EXPECT_EQ(revenue, A("800000000000000"));
    return;
  }
  EXPECT_FALSE(made);
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_EQ(answers.lastText(), c.told);
}

const YearRangeCase kYearRangeCases[] = {
    {"PIT-5, two months of 400 000 000 000 000,00", OwnerForm::kPit5, "400000000000000", nullptr},
    {"PIT-5, two months of 600 000 000 000 000,00", OwnerForm::kPit5, "600000000000000",
     "Suma przychodów źródła „Hurtownia Nowak” za STY.2024 - LUT.2024 przekracza zakres kwoty.\n"
     "Zaliczka nie została obliczona."},
    {"PIT-5L, two months of 400 000 000 000 000,00", OwnerForm::kPit5L, "400000000000000", nullptr},
    {"PIT-5L, two months of 600 000 000 000 000,00", OwnerForm::kPit5L, "600000000000000",
     "Suma przychodów źródła „Hurtownia Nowak” za STY.2024 - LUT.2024 przekracza zakres kwoty.\n"
     "Zaliczka nie została obliczona."},
    {"PIT/B, two months of 400 000 000 000 000,00", OwnerForm::kPitB, "400000000000000", nullptr},
    {"PIT/B, two months of 600 000 000 000 000,00", OwnerForm::kPitB, "600000000000000",
     "Suma przychodów źródła „Hurtownia Nowak” za STY.2024 - GRU.2024 przekracza zakres kwoty.\n"
     "Załącznik PIT/B nie został wypełniony."},
};

INSTANTIATE_TEST_SUITE_P(Owner, OwnerYearRangeTest, ::testing::ValuesIn(kYearRangeCases));

// A month's figure past the range that reaches the saving anyway (one the
// sources' check does not see) is not saved: the year's file keeps no such
// month.
TEST_F(BooksTest, AnAdvanceWithAFigurePastTheRangeIsNotSaved) {
  const std::int32_t firm = MakeFirm();
  BookOne(firm, regkind::kBook, 1, 10, 1, 0, Zloty(1000), "S/1");
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");
  SetShares(owner, {Share(true, firm, 2024, 1, 2050, 12)});
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  Pit5Computation pit5(owner, 2024, 1, "J. Nowak");
  ASSERT_TRUE(pit5.Prepare(general, rental, false));
  pit5.otherDeductions = CAmount::Null();
  EXPECT_FALSE(pit5.SaveMonth(true));
  EXPECT_EQ(answers.lastText(),
            "Kwota zaliczki PIT-5 za STY.2024 przekracza zakres kwoty.\nZaliczka nie została zapisana.");
  Pit5Year months{};
  ASSERT_TRUE(ReadPit5File(owner, 2024, months));
  EXPECT_FALSE(months[0].IsSaved());
}

}  // namespace
