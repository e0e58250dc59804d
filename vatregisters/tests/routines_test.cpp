#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/settings/profiles.h"
#include "platform/testing/tempdir.h"
#include "vatregisters/print/columnchoice.h"
#include "vatregisters/print/registerpage.h"
#include "vatregisters/print/taxbookchoice.h"
#include "vatregisters/print/yearlycorrection.h"
#include "vatregisters/routines/printroutines.h"

namespace {

TEST(PrintRoutines, PostalCodesAmountsAndOrders) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"ul. Polna 1, 00-950 Warszawa", "ul. Polna 1, Warszawa"},
      {"00-950", ""},
      {"00-950 Warszawa", "Warszawa"},
      {"Warszawa;00-950;Polna", "Warszawa;Polna"},
      {"ul. Polna 1, 00-9501 Warszawa", "ul. Polna 1, 00-9501 Warszawa"},
      {"ul. Polna a00-950 Warszawa", "ul. Polna a00-950 Warszawa"},
      {"Polna 12-345 12-345", "Polna 12-345"},
      {"0-950 Warszawa", "0-950 Warszawa"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripPostalCode(c.text), c.stripped) << c.text;

  ScopedNumberFormat format(ScopedNumberFormat::Polish());
  EXPECT_EQ(FormatBookAmount(Zloty(1234, 50), false), "1234,50");
  EXPECT_EQ(FormatBookAmount(CAmount(), false), "----");
  EXPECT_EQ(FormatBookAmountBlank(CAmount()), "");
  EXPECT_EQ(FormatAmountOrBlank(Zloty(-7)), "-7,00");

  std::vector<int> order7, order9;
  for (int i = 0; i < 7; ++i) order7.push_back(RyczaltColumnOrder7(i));
  for (int i = 0; i < 9; ++i) order9.push_back(RyczaltColumnOrder9(i));
  EXPECT_EQ(order7, (std::vector<int>{0, 1, 4, 5, 6, 3, 2}));
  EXPECT_EQ(order9, (std::vector<int>{0, 1, 6, 7, 8, 5, 3, 2, 4}));

  EXPECT_LT(CompareTextNoCase("ąb", "ĄC"), 0);
  EXPECT_EQ(CompareTextNoCase("Łódź", "łÓDŹ"), 0);
  EXPECT_FALSE(TripleKeyDiffers({1, 2, 3}, {1, 2, 3}));
  EXPECT_TRUE(TripleKeyDiffers({1, 2, 3}, {1, 2, 4}));
  EXPECT_TRUE(PairKeyDiffers({1, 2}, {0, 2}));
  EXPECT_TRUE(PairKeyLess({1, 5}, {2, -1}));
  EXPECT_TRUE(PairKeyLess({-1, 2}, {-1, 3}));
  std::vector<AmountTriple> lines = {{{2, 1, 9}, Zloty(1)}, {{1, 7, 3}, Zloty(2)}, {{1, -7, 3}, Zloty(3)}};
  std::sort(lines.begin(), lines.end(), AmountTriple::Compare);
  EXPECT_EQ(lines[0].amount, Zloty(3));
  EXPECT_EQ(lines[2].amount, Zloty(1));
}

TEST(TaxBookChoice, YearDateAndResearchCosts) {
  int asked = 0;
  auto costs = [&](bool has) {
    return [&asked, has] {
      ++asked;
      return has;
    };
  };
  struct Case {
    int year;
    PackedDate date;
    bool costs;
    TaxBookLayout layout;
    int asks;
  } cases[] = {
      {2015, MakePackedDate(2016, 5, 1), true, TaxBookLayout::First, 0},
      {2017, 0, false, TaxBookLayout::Second, 0},
      {2016, MakePackedDate(2016, 4, 8), false, TaxBookLayout::Second, 0},
      {2016, MakePackedDate(2016, 4, 7), false, TaxBookLayout::First, 1},
      {2016, MakePackedDate(2016, 4, 7), true, TaxBookLayout::Second, 1},
      {2016, 0, false, TaxBookLayout::First, 1},
      {2016, 0, true, TaxBookLayout::Second, 1},
  };
  for (const Case& c : cases) {
    asked = 0;
    EXPECT_EQ(ChooseTaxBookLayout(c.year, c.date, costs(c.costs)), c.layout) << c.year << c.date;
    EXPECT_EQ(asked, c.asks);
  }
}

TEST(YearlyCorrection, ProportionsPeriodsAndTheWholeZlotyRule) {
  YearlyCorrectionInput in;
  in.year = 2006;
  in.projected = CRatio(8000);
  in.computed = CRatio(8500);
  in.fixedByRatio[0] = Zloty(1000);
  in.otherByRatio[1] = Zloty(100);
  in.otherInFull[1] = Zloty(10, 40);
  YearlyCorrection r = ComputeYearlyCorrection(in);
  EXPECT_EQ(r.months[0][0], Zloty(800));
  EXPECT_EQ(r.months[0][1], Zloty(850));
  EXPECT_EQ(r.months[0][2], Zloty(50));
  EXPECT_EQ(r.months[1][3], Zloty(90));   // 80.00 + 10.40 rounded
  EXPECT_EQ(r.months[1][4], Zloty(95));   // 85.00 + 10.40
  EXPECT_EQ(r.totals[2], Zloty(50));
  EXPECT_EQ(r.totals[5], Zloty(5));

  // Quarterly: values only at the quarters' ends, the quarter summed.
  in.periodEnds = 0x924;  // March, June, September, December
  r = ComputeYearlyCorrection(in);
  EXPECT_EQ(r.months[0][0], CAmount());
  EXPECT_EQ(r.months[1][3], CAmount());
  EXPECT_EQ(r.months[2][0], Zloty(800));
  EXPECT_EQ(r.months[2][3], Zloty(90));
  for (int m : {4, 5, 7, 8, 10, 11}) EXPECT_EQ(r.months[m - 1][0], CAmount());

  // Equal proportions correct nothing.
  in.computed = in.projected;
  r = ComputeYearlyCorrection(in);
  EXPECT_EQ(r.totals[2], CAmount());
  EXPECT_EQ(r.totals[5], CAmount());

  // 2005 cuts January to November and rounds December.
  struct Case {
    int year, month;
    CAmount amount, whole;
  } cases[] = {
      {2005, 11, Zloty(10, 99), Zloty(10)},
      {2005, 12, Zloty(10, 50), Zloty(11)},
      {2004, 12, Zloty(10, 99), Zloty(10)},
      {2006, 1, Zloty(10, 49), Zloty(10)},
      {2005, 11, Zloty(-10, -99), Zloty(-10)},
      {2007, 3, Zloty(-10, -50), Zloty(-11)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeZloty(c.amount, c.year, c.month), c.whole) << c.year << "/" << c.month;
}

TEST(SalesColumnChoice, LockedGroupsStoredMaskAndButtons) {
  salescols::Values found{};
  found[salescols::kBasic] = 1;
  found[salescols::kGoodsName] = 1;
  // 0x8801: bits 0 (purchase document), 11 (goods name) and the star.
  salescols::BoxState s = salescols::OpeningState(found, 0x8801);
  EXPECT_TRUE(s.checked[salescols::kPurchaseDocument]);
  EXPECT_TRUE(s.checked[salescols::kGoodsName]);
  EXPECT_TRUE(s.enabled[salescols::kGoodsName]);  // stays free though found
  EXPECT_TRUE(s.checked[salescols::kBasic]);
  EXPECT_FALSE(s.enabled[salescols::kBasic]);
  EXPECT_TRUE(s.checked[salescols::kStar]);
  EXPECT_FALSE(s.checked[salescols::kExempt]);
  EXPECT_EQ(salescols::MaskOf(s), 0x8801 | 1u << 8);
  salescols::CheckNecessary(s);
  EXPECT_EQ(salescols::MaskOf(s), 0x8000 | 1u << 8);
  salescols::CheckAll(s);
  EXPECT_EQ(salescols::MaskOf(s), 0xBFFF);
  salescols::Values v = salescols::ValuesOf(s);
  EXPECT_EQ(v[salescols::kTaxi], 1);
  EXPECT_EQ(v[salescols::kStar], 1);

  // Without the dialog the choice is the opening boxes, the stored mask read
  // from the user's settings.
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  SetUserSettingsPath(dir.file("settings.ini"));
  salescols::StoreMask(1u << 4);  // zero rate domestic
  salescols::Values chosen = found;
  EXPECT_TRUE(salescols::Choose(chosen));
  EXPECT_EQ(chosen[salescols::kZeroDomestic], 1);
  EXPECT_EQ(chosen[salescols::kBasic], 1);
  EXPECT_EQ(chosen[salescols::kExport], 0);
  SetUserSettingsPath({});
}

TEST(RegisterPage, ColumnTablesAndRowsOfAPage) {
  EXPECT_EQ(vatreg::CharColumnWidth(1), 5);
  EXPECT_EQ(vatreg::CharColumnWidth(13), 56);  // 55.224
  EXPECT_EQ(vatreg::CharColumnWidth(40), 170);  // 169.92
  vatreg::ColumnTable t(30, {17, 9, 76});
  EXPECT_EQ(t[0].x, 32);
  EXPECT_EQ(t[0].right, 51);
  EXPECT_EQ(t[1].x, 53);
  EXPECT_EQ(t[2].right, 51 + 13 + 80);
  EXPECT_EQ(t.width(), 17 + 9 + 76 + 12);
  // A full page holds 61 rows portrait and 41 landscape from the first
  // baseline 50 points below the frame's top.
  for (const auto& [frame, rows] : {std::pair{vatreg::kPortraitFrame, 61},
                                    std::pair{vatreg::kLandscapeFrame, 41}}) {
    vatreg::RowCursor cursor(frame.top - 50, frame.bottom + vatreg::kRowFloor);
    int n = 0;
    for (; cursor.Fits(); cursor.Advance()) ++n;
    EXPECT_EQ(n, rows);
  }
  vatreg::PageSums sums(2);
  sums.Add(0, Zloty(10));
  sums.Add(1, Zloty(1));
  sums.CloseSums();
  sums.Add(0, Zloty(5));
  sums.CloseSums();
  EXPECT_EQ(sums.Carry(0), Zloty(10));
  EXPECT_EQ(sums.Closed(0), Zloty(5));
  EXPECT_EQ(sums.Total(0), Zloty(15));
  EXPECT_EQ(sums.Total(1), Zloty(1));
  sums.Add(0, CAmount::Null());
  sums.CloseSums();
  EXPECT_TRUE(sums.Total(0).IsNull());
  sums.ResetPeriod();
  EXPECT_EQ(sums.Total(0), CAmount());
}

}  // namespace
