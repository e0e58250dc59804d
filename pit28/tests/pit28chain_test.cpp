/*
 * Runs the yearly calculation of the edition 25 return on small hand-made inputs and compares
 * numbered positions with sums worked out by hand. Most tests fill the source fields, such as
 * revenue by rate or the months' records, let TakeOverYearData carry them through the whole chain,
 * and read the results with P(n). A few call one step alone, such as the 12,5 % limit. Partnership
 * rows are shared through a pointer, so the chain changes the caller's vector as well as the page.
 * The last tests cover the choice of edition and the exempt additions, which come from a
 * replaceable reader function.
 */
#include <gtest/gtest.h>

#include "pit28/tests/pit28test.h"

#include "pit28/edition25/additions.h"
#include "pit28/edition25/pit28pg.h"
#include "pit28/editions.h"

namespace {

using PIT28_25::PIT28Pg;

// Fills just the 12,5 % slot, so the taxpayer's total must equal that one part to keep the row
// consistent.
PartnershipRow RowAt125(const char* whole, const char* part) {
  PartnershipRow r;
  r.partnershipRevenue[PIT28_25::kSlot125] = A(whole);
  r.taxpayerRevenue[PIT28_25::kSlot125] = A(part);
  r.taxpayerRevenueTotal = A(part);
  return r;
}

// The exemption is split between the rates in proportion to revenue. Within a rate it uses up own
// revenue first, and only the remainder reaches the partnership rows.
TEST(Pit28Chain, ExemptRevenueIsCappedAndSpreadOwnThenPartnershipsThenRows) {
  std::vector<PartnershipRow> rows;
  PartnershipRow r;
  r.taxpayerRevenue[0] = A("40000");
  r.taxpayerRevenueTotal = A("40000");
  rows.push_back(r);
  PIT28Pg pg;
  pg.Rows = &rows;
  pg.OwnRevenueByRate[0] = A("60000");  // 17 %
  pg.OwnRevenueByRate[4] = A("100000");  // 3 %
  // Keeps the rows' amounts as they stood before the exemption. Later recalculations start from
  // this copy, so a second pass does not cut an already reduced row again.
  pg.TakeRowsBeforeExemption();
  // Above the cap on purpose: only 85 528 of the 90 000 may be spread.
  pg.P(20) = A("90000");
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  // A = 85 528 over S = 200 000: 17 % takes 42 764, 3 % takes 42 764.
  EXPECT_EQ(pg.P(25), A("57236"));  // k1, 3 %
  // 60 000 - 42 764 = 17 236. The own revenue covers the whole 17 % part, so the partnership's 40
  // 000 stays untouched.
  EXPECT_EQ(pg.P(33), A("17236"));  // own 17 % covers its part alone
  EXPECT_EQ(pg.P(43), A("40000"));
  EXPECT_EQ(pg.P(34) + pg.P(44), A("114472"));
  EXPECT_EQ(rows[0].taxpayerRevenue[0], A("40000"));

  // The partnership's slot takes what the own revenue cannot.
  pg.OwnRevenueByRate[0] = A("10000");
  // The row counts with its full 40 000 again, which gives S = 10 000 + 40 000 + 100 000.
  pg.RecalcTotals(false);
  // S = 150 000; 17 % part = 85 528 × 50 000 / 150 000 = 28 509,33.
  EXPECT_EQ(pg.P(33), CAmount());
  // The own 10 000 is used up first, and the other 18 509,33 comes off the row: 40 000 - 18 509,33
  // = 21 490,67.
  EXPECT_EQ(pg.P(43), A("21490.67"));
  EXPECT_EQ(rows[0].taxpayerRevenue[0], A("21490.67"));
  EXPECT_EQ(rows[0].taxpayerRevenueTotal, A("21490.67"));
  EXPECT_EQ(rows[0].taxpayerRevenueBeforeExemption[0], A("40000"));
}

// The exemption of 60 000 exceeds the business revenue of 50 000. The surplus of 10 000 is dropped
// and does not reduce the rental revenue.
TEST(Pit28Chain, ExemptOverAllBusinessRevenueZeroesItAndKeepsRental) {
  PIT28Pg pg;
  pg.OwnRevenueByRate[0] = A("50000");
  pg.P(46) = A("120000");
  // Splits the rental 120 000 at the threshold: the first 100 000 goes to 8,5 % in position 45 and
  // 20 000 stays at 12,5 % in position 46. It runs before the chain, which taxes the two parts
  // separately.
  pg.ApplyRentalThreshold(A("100000"));
  pg.P(24) = A("60000");
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(33), CAmount());
  EXPECT_EQ(pg.P(34), CAmount());
  EXPECT_EQ(pg.P(45), A("100000"));
  EXPECT_EQ(pg.P(46), A("20000"));
  EXPECT_EQ(pg.P(62), A("120000"));
  EXPECT_EQ(pg.P(198), A("100000"));  // k3 base
  EXPECT_EQ(pg.P(213), A("8500"));
  EXPECT_EQ(pg.P(217), A("2500"));    // k7: 20 000 at 12,5 %
}

TEST(Pit28Chain, AdditionsWithoutBusinessRevenueGoTo17AndOtherwiseFollowTheColumns) {
  PIT28Pg pg;
  pg.ExemptAdditions = A("300");
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(33), A("300"));
  // 300 at 17 % is 51.
  EXPECT_EQ(pg.P(211 + 10), A("51"));

  PIT28Pg spread;
  spread.ExemptAdditions = A("300");
  spread.OwnRevenueByRate[4] = A("2000");        // 3 %, own
  spread.PartnershipRevenueByRate[0] = A("1000");  // 17 %, partnership only
  spread.TakeOverYearData(Pit28YearTotals{}, false);
  // The 300 follows the revenue 2 000 : 1 000, so 200 lands here and 100 in the partnership
  // column. Own 17 % stays empty because there was no own revenue at that rate.
  EXPECT_EQ(spread.P(25), A("2200"));
  EXPECT_EQ(spread.P(33), CAmount());
  EXPECT_EQ(spread.P(43), A("1100"));
}

// Own revenue uses the 100 000 limit first, then the rows in their order. When a row is moved in
// part, the partnership's whole revenue moves in the same proportion as the taxpayer's share.
TEST(Pit28Chain, FirstHundredThousandAt125MovesTo85OwnFirstThenRows) {
  struct Case {
    const char* own;
    const char* ownLeft;
    const char* row1Part;
    const char* row1Left;
    const char* row1WholeLeft;
    const char* row2Left;
  } cases[] = {
      {"150000", "50000", "30000", "30000", "60000", "25000"},
      {"60000", "0", "30000", "0", "0", "15000"},
  };
  // With 150 000 own the limit is used up and both rows stay. With 60 000 own, 40 000 is left: the
  // first row gives all its 30 000 and the second 10 000 of its 25 000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    std::vector<PartnershipRow> rows = {RowAt125("60000", c.row1Part), RowAt125("50000", "25000")};
    PIT28Pg pg;
    pg.Rows = &rows;
    pg.OwnRevenueByRate[PIT28_25::kSlot125] = A(c.own);
    pg.ApplyRate125Limit();
    EXPECT_EQ(pg.OwnRevenueByRate[PIT28_25::kSlot125], A(c.ownLeft));
    EXPECT_EQ(rows[0].taxpayerRevenue[PIT28_25::kSlot125], A(c.row1Left));
    EXPECT_EQ(rows[0].partnershipRevenue[PIT28_25::kSlot125], A(c.row1WholeLeft));
    EXPECT_EQ(rows[1].taxpayerRevenue[PIT28_25::kSlot125], A(c.row2Left));
  }
  // 60 000 own: 40 000 of rows follow, the second row by its share of the whole.
  std::vector<PartnershipRow> rows = {RowAt125("60000", "30000"), RowAt125("50000", "25000")};
  PIT28Pg pg;
  pg.Rows = &rows;
  pg.OwnRevenueByRate[PIT28_25::kSlot125] = A("60000");
  pg.ApplyRate125Limit();
  EXPECT_EQ(rows[1].taxpayerRevenue[PIT28_25::kSlot85], A("10000"));
  // The taxpayer holds 25 000 of 50 000, so moving 10 000 of the share moves 20 000 of the whole.
  EXPECT_EQ(rows[1].partnershipRevenue[PIT28_25::kSlot85], A("20000"));
  EXPECT_EQ(pg.OwnRevenueByRate[PIT28_25::kSlot85], A("60000"));
}

TEST(Pit28Chain, TaxBaseIsWholeZlotyAndTaxByRate) {
  PIT28Pg pg;
  pg.OwnRevenueByRate[4] = A("12345.50");
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(196), A("12346"));
  // Computed from the rounded base: 12 346 × 3 % = 370,38, whereas the unrounded 12 345,50 would
  // give 370,37. The tax is then rounded to whole złoty.
  EXPECT_EQ(pg.P(211), A("370.38"));
  EXPECT_EQ(pg.P(231), A("370"));
  EXPECT_EQ(pg.P(236), A("370"));
}

// 1 233 × 1,5 % is 18,495 and is cut to 18,4; rounding to grosze first would wrongly give 18,5. A
// tax of 6 gives 0,09, which is cut to nothing, while 7 gives 0,105 and so 0,1.
TEST(Pit28Chain, OppAmountIsCutTo10GroszyFromTheExactProduct) {
  struct Case {
    const char* tax;
    const char* opp;
  } cases[] = {{"1234", "18.5"}, {"1233", "18.4"}, {"0", "0"}, {"6", "0"}, {"7", "0.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tax);
    EXPECT_EQ(PIT28Pg::OppAmountOf(A(c.tax)), A(c.opp));
  }
  PIT28Pg pg;
  pg.KrsNumber = "0000012345";
  pg.OwnRevenueByRate[0] = A("7258.83");  // 17 % → 1 234
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(231), A("1234"));
  EXPECT_EQ(pg.P(252), A("18.5"));
}

// Status 2 marks months 1 to 10 as computed. Months 11 and 12 hold the same amounts but must add
// nothing: payments are 10 × 100,40 = 1 004.
TEST(Pit28Chain, MonthsBeforeTheirComputationGiveNoTaxPaymentOrExemption) {
  Pit28Data data;
  for (int m = 1; m <= 12; ++m) {
    Pit28MonthData& d = data.month(m);
    d.SetByte(pit28::kStatus, m <= 10 ? 2 : 1);
    d.SetAmount(pit28::kDue, A("100"));
    d.SetAmount(pit28::kPaid, A("100.40"));
    // Month 3 carries bit 4 alone and the others carry bits 2 and 8 together. The amount goes to
    // one position only, that of bit 2, so nine months give 90 in position 20 and nothing in 24.
    d.SetByte(pit28::kReliefs, m == 3 ? 4 : 2 | 8);
    d.SetAmount(pit28::kExempt, A("10"));
    d.SetAmount(pit28::kHealthRevenue, A("-5"));
  }
  PIT28Pg pg;
  pg.TakeMonthData(data);
  // Month m is at position 237 + m, so this is October and the next line November.
  EXPECT_EQ(pg.P(238 + 9), A("100"));
  EXPECT_EQ(pg.P(238 + 10), CAmount());
  EXPECT_EQ(pg.P(249), CAmount());
  EXPECT_EQ(pg.P(235), A("1004"));
  EXPECT_EQ(pg.P(20), A("90"));
  EXPECT_EQ(pg.P(22), A("10"));
  EXPECT_EQ(pg.P(24), CAmount());
  EXPECT_EQ(pg.HealthContribFromBooks, CAmount());
}

// Losses take 6 000 of the 10 000, so contributions of 5 000 can use only the remaining 4 000.
// With no tax left, the 500 paid becomes an overpayment.
TEST(Pit28Chain, DeductionsTakeOnlyWhatRevenueLeavesAndOverpaymentShows) {
  PIT28Pg pg;
  pg.OwnRevenueByRate[0] = A("10000");
  pg.LossesFromBooks = A("6000");
  pg.SocialContribFromBooks = A("5000");
  pg.P(235) = A("500");
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(96), A("6000"));
  EXPECT_EQ(pg.P(97), A("4000"));
  EXPECT_EQ(pg.P(99), CAmount());
  EXPECT_EQ(pg.P(118), A("10000"));
  EXPECT_EQ(pg.P(231), CAmount());
  EXPECT_EQ(pg.P(236), CAmount());
  EXPECT_EQ(pg.P(237), A("500"));
}

// A year before 2010 has no edition and gives 0. A stored number between editions falls back to
// the lower one (23 to 15), and one above the newest gives the newest (26 to 25).
TEST(Pit28Editions, YearAndStoredVersionChooseTheEdition) {
  EXPECT_EQ(pit28::EditionOfYear(2009), 0);
  EXPECT_EQ(pit28::EditionOfYear(2010), 15);
  EXPECT_EQ(pit28::EditionOfYear(2020), 15);
  EXPECT_EQ(pit28::EditionOfYear(2021), 24);
  EXPECT_EQ(pit28::EditionOfYear(2025), 25);
  EXPECT_EQ(pit28::EditionOfStored(23), 15);
  EXPECT_EQ(pit28::EditionOfStored(24), 24);
  EXPECT_EQ(pit28::EditionOfStored(26), 25);
}

}  // namespace

namespace {

// Answers for owner 7 and year 2023 only, so a 2024 return gets an amount only if its code asks
// about the year before.
bool FakeHealth(std::int32_t owner, int year, CAmount& due, CAmount& annual) {
  if (owner != 7 || year != 2023) return false;
  due = CAmount::FromParts(9000, 100);
  annual = CAmount::FromParts(4000, 0);
  return true;
}

// The result is half of the due sum less half of the annual one: 4 500 - 2 000 = 2 500. Where last
// year's return exists, its amount replaces the first half: 3 000 - 2 000 = 1 000, and 1 500 - 2
// 000 stops at 0.
TEST(Pit28Additions, HalfOfTheContributionsDueOverHalfOfTheAnnualOne) {
  struct Case {
    bool read;
    const char* due;
    const char* annual;
    const char* last104;  // nullptr: no return of last year
    const char* expected;
  } cases[] = {
      {true, "9000", "4000", nullptr, "2500"},
      {true, "9000.01", "4000", nullptr, "2500.01"},  // half rounded to grosze
      {true, "9000", "4000", "3000", "1000"},
      {true, "9000", "4000", "1500", "0"},            // never below 0
      {true, "4000", "4000", nullptr, "0"},           // annual not below due
      {false, "9000", "4000", nullptr, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::optional<CAmount> last;
    if (c.last104) last = A(c.last104);
    EXPECT_EQ(PIT28_25::ExemptAdditionsOf(c.read, A(c.due), A(c.annual), last), A(c.expected));
  }
  // The reader is shared by the whole process, so the previous one is kept and put back at the end
  // for the tests that follow.
  const auto previous = PIT28_25::SetLumpSumHealthReader(&FakeHealth);
  EXPECT_EQ(PIT28_25::ReadExemptAdditions(7, 2024, 2, std::nullopt), A("2500.01"));
  // The third argument 0 gives nothing although the reader would answer for this owner and year.
  // The next line covers a reader that returns false.
  EXPECT_EQ(PIT28_25::ReadExemptAdditions(7, 2024, 0, std::nullopt), CAmount());
  EXPECT_EQ(PIT28_25::ReadExemptAdditions(8, 2024, 2, std::nullopt), CAmount());
  PIT28_25::SetLumpSumHealthReader(previous);
}

}  // namespace
