// A new estate return filled from the deceased's records: the sources, the
// PIT parameters and the month records of the advance file.
#include <gtest/gtest.h>

#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"

namespace estatefill_test {

using namespace ownertaxdata;
using namespace estate::ctl;
using estate::EstateReturn;
using estatetest::A;

class EstateFillTest : public OwnerTaxTest {
 protected:
  // The owner, source and month records go in first, and each return is then filled from them.
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "44051401359");

  CIncomeSrcList0 Sources(int year) {
    CIncomeSrcList0 lump, general, rental;
    // The collector sorts sources into three lists. The business source made below is read from
    // the general one, so the other two are dropped here.
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return general;
  }
};

// Months 3 to 11 saved: the missing ones asked about in order; a payment
// given explicitly above the month's due amount lowers the next month's.
TEST_F(EstateFillTest, MonthsOfThePit5FileWithTheCarry) {
  // Twelve months of 10 000 revenue and 2 000 costs give the 120 000, 24 000 and income of 96 000
  // checked at the end.
  const std::int32_t source =
      MakeSource("Warsztat", true, false, 2023, std::vector<std::int64_t>(12, 10000),
                 std::vector<std::int64_t>(12, 2000));
  SetShares(owner, {Share(false, source, 2023, 1, 2023, 12)});
  SetPitParams(owner, 2019, 0, 2);
  Pit5Year months;
  for (int m = 3; m <= 11; ++m) {
    Pit5Data& r = months[static_cast<std::size_t>(m - 1)];
    r.SetByte(pit5::kSaved, 1);
    r.SetAmount(pit5::kAdvanceDue, A("1000.40"));
    if (m == 3) r.SetAmount(pit5::kBaseIncreases, A("10"));
    if (m == 4) r.SetAmount(pit5::kBusinessLosses, A("100"));
    if (m == 5) {
      // The flag goes with the amount: it marks the payment as given explicitly. Months without it
      // count as paid at their due amount less any carry.
      r.SetByte(pit5::kFlags, advanceflag::kPaidEntered);
      r.SetAmount(pit5::kAdvancePaid, A("1500"));
    }
    if (m == 6) r.SetAmount(pit5::kInterest, A("7"));
  }
  // The loop above completes the whole year in memory before any month is written out.
  for (int m = 3; m <= 11; ++m) ASSERT_TRUE(WritePit5Month(owner, 2023, m, months));

  {
    // Answering No makes the filling fail, so the Yes run below starts from a new return.
    EstateReturn r(estate::Family::Y2021, estate::kScale, owner, 2023);
    answers.Push(IDNO);
    EXPECT_FALSE(r.FillNewReturn(Sources(2023), true));
    EXPECT_EQ(answers.lastText(), "Brak PIT-5 podatnika za 1, 2, 12\nPrzyjąć zerowe wartości i kontynuować?");
  }
  EstateReturn r(estate::Family::Y2021, estate::kScale, owner, 2023);
  answers.Push(IDYES);
  ASSERT_TRUE(r.FillNewReturn(Sources(2023), true));
  EXPECT_TRUE(r.IsNewlyFilled);
  EXPECT_TRUE(r.Mark(kQuarterly));
  EXPECT_EQ(r.V(kRevenue), A("120000"));
  EXPECT_EQ(r.V(kCosts), A("24000"));
  EXPECT_EQ(r.V(kPastLosses), A("100"));
  EXPECT_EQ(r.V(kLostDeductions), A("10"));
  EXPECT_EQ(r.Interest[5], A("7"));
  EXPECT_TRUE(r.MonthDue[0].IsZero());
  // Each due amount is rounded to whole złoty, 1000.40 to 1000, and nine saved months make the
  // 9000 below. The payments keep their grosze.
  EXPECT_EQ(r.MonthDue[2], A("1000"));
  EXPECT_EQ(r.V(kAdvance), A("9000"));
  EXPECT_EQ(r.MonthPaid[3], A("1000.40"));
  EXPECT_EQ(r.MonthPaid[4], A("1500"));
  // May was paid 1500 against 1000.40, so 499.60 is carried and June falls to 500.80. July is back
  // at the full amount, the carry being used up.
  EXPECT_EQ(r.MonthPaid[5], A("500.80"));
  EXPECT_EQ(r.MonthPaid[6], A("1000.40"));
  EXPECT_TRUE(r.MonthPaid[11].IsZero());
  // 9 003,60 paid, cut to whole złoty.
  EXPECT_EQ(r.V(kAdvancesPaid), A("9003"));
  EXPECT_EQ(r.V(kIncome), A("96000"));
  EXPECT_EQ(r.V(kAfterDeductions), A("95900"));
}

}  // namespace estatefill_test
