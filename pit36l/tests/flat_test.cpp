// The flat-rate machinery every edition shares: the organisation's amount,
// the advances of the PIT-5L months, the simplified twelfth.
#include <gtest/gtest.h>

#include "pit36l/flat/flatrate.h"
#include "pit36l/tests/pit36ltest.h"

namespace flat_test {

using pit36ltest::A;

// The share is in hundredths of a percent, 150 being 1.5 %. The product is cut, never rounded up:
// 1 % of 1099 is 10.99 and gives 10.9. A tax of zero or less gives 0.
TEST(FlatRate, TheOrganisationsAmountIsCutToTenGroszyFromTheExactProduct) {
  struct Case {
    const char* tax;
    std::int16_t share;
    const char* amount;
  } cases[] = {
      {"1234", 150, "18.5"},  // 18,51
      {"1233", 150, "18.4"},  // 18,495: rounding first would ask 18,50, above 1,5 %
      {"1234", 100, "12.3"}, {"1000", 100, "10"}, {"1099", 100, "10.9"},
      {"1999", 100, "19.9"}, {"1990", 100, "19.9"}, {"99", 100, "0.9"},
      {"0", 150, "0"},       {"-50", 150, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tax);
    EXPECT_EQ(flat::OppAmount(A(c.tax), c.share), A(c.amount));
  }
}

TEST(FlatRate, TaxAndSimplifiedTwelfth) {
  // The tax keeps its grosze: 19 % of 12 345 is 2345.55.
  EXPECT_EQ(flat::FlatTax(A("12345")), A("2345.55"));
  EXPECT_EQ(flat::FlatTax(A("1235")), A("234.65"));
  // 19 % of 12 000 is 2 280, a twelfth 190.
  EXPECT_EQ(flat::SimplifiedTwelfth(A("12000")), A("190"));
  // 1900 divided by 12 is 158.333..., rounded to grosze.
  EXPECT_EQ(flat::SimplifiedTwelfth(A("10000")), A("158.33"));
}

// A saved month. Without paid, neither the flag nor the amount is set, and the payment follows
// from the due amount, the reduction and the carry.
Pit5LData Month(const char* advance, const char* reduction = "0", const char* paid = nullptr) {
  Pit5LData r{};
  r.SetByte(pit5l::kSaved, 1);
  r.SetAmount(pit5l::kAdvanceDue, A(advance));
  r.SetAmount(pit5l::kLimitationUsedNow, A(reduction));
  if (paid) {
    r.SetByte(pit5l::kFlags, 2);
    r.SetAmount(pit5l::kAdvancePaid, A(paid));
  }
  return r;
}

TEST(FlatRate, AdvancesCarryWhatWasPaidShortOrOver) {
  // Months left untouched are not marked as saved, which is why July to December are listed as
  // missing.
  Pit5LYear months{};
  months[0] = Month("1234.50");
  months[1] = Month("100", "300");          // a negative month: 0, -200 carried
  months[2] = Month("500");                 // 300 after the carry
  months[3] = Month("1000", "0", "600");    // paid short: 400 carried
  months[4] = Month("1000");                // 1400
  months[5] = Month("999.49");
  months[5].SetAmount(pit5l::kBusinessLosses, A("700"));
  months[5].SetAmount(pit5l::kHealthContribFromIncome, A("800"));
  months[5].SetByte(pit5l::kReliefs2022, 4);
  const flat::AdvanceMonths a = flat::TakePit5LMonths(months, false, flat::MonthNames::Abbreviated);
  // Due amounts are rounded to whole złoty, 1234.50 to 1235 and 999.49 to 999, and ignore both
  // reduction and carry: February stays 100 although nothing was paid.
  const char* due[] = {"1235", "100", "500", "1000", "1000", "999"};
  const char* paid[] = {"1234.50", "0", "300", "600", "1400", "999.49"};
  for (int m = 0; m < 6; ++m) {
    SCOPED_TRACE(m + 1);
    EXPECT_EQ(a.due[static_cast<std::size_t>(m)], A(due[m]));
    EXPECT_EQ(a.paid[static_cast<std::size_t>(m)], A(paid[m]));
  }
  // 1235 + 100 + 500 + 1000 + 1000 + 999.
  EXPECT_EQ(a.dueTotal, A("4834"));
  EXPECT_EQ(a.paidTotal, A("4533.99"));
  EXPECT_EQ(a.losses, A("700"));
  EXPECT_EQ(a.health, A("800"));
  EXPECT_EQ(a.reliefs, 4);
  EXPECT_EQ(a.missing, "LIP., SIE., WRZ., PAŹ., LIS., GRU.");
  // With the simplified way the months' due amounts are not counted, but losses and missing months
  // are still reported.
  const flat::AdvanceMonths simplified = flat::TakePit5LMonths(months, true, flat::MonthNames::Numbers);
  EXPECT_EQ(simplified.dueTotal, CAmount());
  EXPECT_EQ(simplified.losses, A("700"));
  EXPECT_EQ(simplified.missing, "7, 8, 9, 10, 11, 12");
}

}  // namespace flat_test
