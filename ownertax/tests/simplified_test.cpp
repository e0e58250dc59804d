// The simplified advances month by month, the annual returns' view of them,
// and the owner's part of a source's income in runs of equal shares.
#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "ownertax/advances/simplified.h"
#include "ownertax/sourceincome.h"
#include "platform/testing/tempdir.h"
#include "ownertax/tests/ownertaxdata.h"

namespace {

class SimplifiedTest : public ::testing::Test {
 protected:
  SimplifiedTest() : old_(GetDatabaseFolder()) { SetDatabaseFolder(dir.path()); }
  ~SimplifiedTest() override { SetDatabaseFolder(old_); }
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;
  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};

 private:
  std::string old_;
};

TEST_F(SimplifiedTest, HealthContributionsCarryUntilUsedAndSuspendedMonthsCarryTheirs) {
  SimplifiedAdvances a(3, 2024);
  ASSERT_TRUE(a.LoadData());
  a.Open();
  EXPECT_FALSE(a.modified);
  EXPECT_FALSE(a.monthsChanged);
  EXPECT_TRUE(a.dueReducedByHealth);
  // Flat rate: 19 % of 63158.00 is 12000.02, a twelfth 1000.0016 -> 1000.00.
  a.linearTax = true;
  a.SetIncome(Zloty(63157, 60));
  EXPECT_EQ(a.returnIncome, Zloty(63158));
  EXPECT_EQ(a.twelfth, Zloty(1000));
  EXPECT_EQ(a.TwelfthText(), "1/12 z 19%: 1\xC2\xA0" "000,00");
  a.record.SetSuspendedMonthsMask(0x0008);  // April
  a.SetHealth(0, Zloty(1300));
  a.SetHealth(3, Zloty(200));
  struct Row {
    std::int64_t carried, due, paidCumulative;  // whole złoty
  } rows[] = {{0, 0, 0}, {300, 700, 700}, {0, 1000, 1700}, {0, 0, 1700}, {200, 800, 2500}};
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(a.healthCarried[static_cast<std::size_t>(m)], Zloty(rows[m].carried)) << m;
    EXPECT_EQ(a.due[static_cast<std::size_t>(m)], Zloty(rows[m].due)) << m;
    EXPECT_EQ(a.paidCumulative[static_cast<std::size_t>(m)], Zloty(rows[m].paidCumulative)) << m;
  }
  // A typed amount paid stays; the overpayment follows.
  a.SetPaidFollowsDue(2, false);
  a.SetPaid(2, Zloty(1500));
  EXPECT_EQ(a.Overpayment(2), Zloty(500));
  EXPECT_EQ(a.Overpayment(11), Zloty(500));
  ASSERT_TRUE(a.Save());

  // The annual returns' view: the same advances in whole złoty, the typed
  // amount counted as paid.
  SimplifiedAdvanceData record;
  ASSERT_EQ(ReadSimplifiedAdvanceFile(record, 3, 2024), 1);
  CAmount due, paid, dueByMonth[12], paidByMonth[12];
  record.ComputeAdvances(2024, a.twelfth, 12, due, paid, dueByMonth, paidByMonth);
  EXPECT_EQ(dueByMonth[1], Zloty(700));
  EXPECT_EQ(dueByMonth[3], CAmount());
  EXPECT_EQ(due, Zloty(700 + 1000 + 800 + 7 * 1000));
  EXPECT_EQ(paidByMonth[2], Zloty(1500));
  EXPECT_EQ(paid, due + Zloty(500));
  // Box 4551 cleared: the plain twelfths of the months not suspended.
  record.SetDueReducedByHealth(false);
  CAmount paid2;
  record.ComputeAdvances(2024, a.twelfth, 12, due, paid2, dueByMonth, paidByMonth);
  EXPECT_EQ(due, Zloty(11 * 1000));
  EXPECT_EQ(dueByMonth[0], Zloty(1000));
  EXPECT_EQ(dueByMonth[3], CAmount());
}

// The dialog shows the advances the annual returns count, with "due
// reduced by health" on and off: return income 90 000 zł, health
// contributions 100 zł a month. 2021: the advances' scale gives 14 539.76
// + 32 % of 4 472 = 15 970.80 (no reducing amount above the threshold), a
// twelfth 1 330.90; 2023: 12 % of 90 000 less 3 600 = 7 200.00, a twelfth
// 600.00.
TEST_F(SimplifiedTest, TheDialogShowsWhatTheReturnsCount) {
  const struct {
    int year;
    bool reduced;
    std::int64_t month, year_;  // whole złoty
  } cases[] = {
      {2021, true, 1231, 14772}, {2021, false, 1331, 15972},
      {2023, true, 500, 6000},   {2023, false, 600, 7200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << (c.reduced ? " reduced" : " plain"));
    SimplifiedAdvances a(5, c.year);
    ASSERT_TRUE(a.LoadData());
    a.Open();
    a.SetIncome(Zloty(90000));
    for (int m = 0; m < 12; ++m) a.SetHealth(m, Zloty(100));
    // The box clicked after the amounts: the months follow it at once.
    a.SetDueReducedByHealth(!c.reduced);
    a.SetDueReducedByHealth(c.reduced);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(a.due[static_cast<std::size_t>(m)], Zloty(c.month)) << m;
    EXPECT_EQ(a.dueCumulative[11], Zloty(c.year_));
    EXPECT_EQ(a.Overpayment(11), CAmount());
    ASSERT_TRUE(a.Save());

    SimplifiedAdvanceData record;
    ASSERT_EQ(ReadSimplifiedAdvanceFile(record, 5, c.year), 1);
    CAmount due, paid, dueByMonth[12], paidByMonth[12];
    record.ComputeAdvances(c.year, a.twelfth, 12, due, paid, dueByMonth, paidByMonth);
    EXPECT_EQ(due, Zloty(c.year_));
    EXPECT_EQ(paid, Zloty(c.year_));
    EXPECT_EQ(dueByMonth[4], Zloty(c.month));
    EXPECT_EQ(paidByMonth[4], Zloty(c.month));
  }
}

TEST_F(SimplifiedTest, ChangedMonthsOfSuspensionAreOfferedAndRoundingFollowsTheYear) {
  SimplifiedAdvances first(4, 2005);
  first.SetIncome(Zloty(20000));
  first.SetHealth(0, Zloty(100, 33));
  ASSERT_TRUE(first.Save());
  // 2005: 19 % of 20000 less 530.08 = 3269.92, a twelfth 272.49; January's
  // advance 172.16 goes to 0.10 zł in the dialog and in the returns alike.
  EXPECT_EQ(first.twelfth, Zloty(272, 49));
  EXPECT_EQ(first.due[0], Zloty(172, 20));
  SimplifiedAdvanceData record;
  ASSERT_EQ(ReadSimplifiedAdvanceFile(record, 4, 2005), 1);
  CAmount due, paid, byMonth[12];
  record.ComputeAdvances(2005, first.twelfth, 1, due, paid, byMonth, byMonth);
  EXPECT_EQ(due, Zloty(172, 20));

  SimplifiedAdvances again(4, 2005);
  again.ownerSuspendedMask = 0x0006;
  ASSERT_TRUE(again.LoadData());
  EXPECT_TRUE(again.monthsChanged);
  again.Open();
  EXPECT_EQ(again.SuspendedMask(), 0);
  again.ApplySuspensionChange();
  EXPECT_EQ(again.SuspendedMask(), 0x0006);
  EXPECT_EQ(again.due[1], CAmount());
  EXPECT_TRUE(again.modified);
  // November of 2011 may carry December's advance.
  SimplifiedAdvances y2011(4, 2011);
  y2011.SetIncome(Zloty(40000));
  const AdvanceTransfer t = y2011.TransferFor(11, true);
  EXPECT_EQ(t.amount, y2011.due[10] + y2011.due[11]);
  EXPECT_EQ(t.period, "11M11");
  EXPECT_EQ(t.text, "ZALICZKA 1/12");
  EXPECT_EQ(t.formSymbol, "PIT");
  EXPECT_EQ(t.date, MakePackedDate(2011, 12, 20));
}

TEST(OwnerIncome, RunsOfEqualSharesRoundTheirProducts) {
  CAmount revenue[12], costs[12];
  for (int m = 0; m < 12; ++m) revenue[m] = Zloty(1000, 1), costs[m] = Zloty(333, 33);
  ShareRatio halfThenWhole[12];
  for (int m = 0; m < 12; ++m) halfThenWhole[m] = m < 6 ? ShareRatio{1, 50, 100} : ShareRatio::Whole();
  const OwnerIncomeYear rows = ComputeOwnerIncome(revenue, costs, halfThenWhole);
  // The rounded half of January to June (3000.03) and the whole of July to December.
  EXPECT_EQ(rows[5].revenueCumulative, Zloty(3000, 3));
  EXPECT_EQ(rows[11].revenueCumulative, Zloty(3000, 3) + Zloty(6000, 6));
  EXPECT_EQ(rows[0].revenue, Zloty(500, 1));
  EXPECT_EQ(rows[1].revenue, Zloty(500));
  EXPECT_EQ(rows[0].share, "50%");
  EXPECT_EQ(rows[6].share, "100%");
  EXPECT_EQ(rows[11].incomeCumulative, rows[11].revenueCumulative - rows[11].costsCumulative);

  ShareRatio third[12];
  for (ShareRatio& s : third) s = {0, 1, 3};
  const OwnerIncomeYear thirds = ComputeOwnerIncome(revenue, costs, third);
  CAmount sum;
  for (const OwnerIncomeMonth& r : thirds) sum += r.revenue;
  EXPECT_EQ(sum, thirds[11].revenueCumulative);
  EXPECT_EQ(thirds[11].revenueCumulative, Zloty(4000, 4));
  EXPECT_EQ(thirds[11].share, "1/3");

  CAmount lump[12][kLumpSumPositions] = {};
  for (int m = 0; m < 12; ++m) lump[m][6] = Zloty(100, 1);
  const OwnerLumpSumYear lumpRows = ComputeOwnerLumpSum(lump, third);
  EXPECT_EQ(lumpRows[0].monthly[6], Zloty(33, 34));
  EXPECT_EQ(lumpRows[11].cumulative[6], Zloty(400, 4));
}

TEST(LumpSumRateColumn, RatesInDescendingOrderOfTheYear) {
  EXPECT_EQ(LumpSumRateColumn(2020, 2), 3);
  EXPECT_EQ(LumpSumRateColumn(2020, 5), 2);
  EXPECT_EQ(LumpSumRateColumn(2021, 6), 2);
  EXPECT_EQ(LumpSumRateColumn(2022, 8), 4);
  EXPECT_EQ(LumpSumRateColumn(2022, 9), 9);
}

}  // namespace
