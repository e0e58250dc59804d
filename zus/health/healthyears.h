#pragma once

#include <cstdint>

// The owners' health figures that change with the year, one table each: the
// value, the first year it holds for and where it is published
// (README, "A new year").

// The minimum monthly basis of the health contribution under the tax scale
// and the linear tax, as a share of the minimum wage in force on the first
// day of the contribution year (February to January of the next year). Each
// row holds from the contribution year given until the next row.
struct MinimumHealthBasisRow {
  int fromContributionYear;
  std::int16_t shareOfMinimumWage;  // ten-thousandths
  const char* source;
};

inline constexpr MinimumHealthBasisRow kMinimumHealthBases[] = {
    {2022, 10000, "act on health care services financed from public funds, art. 81 ust. 2 (from 2022)"},
    {2025, 7500,
     "the same act, the interim rule of its amendment in force from 1 January 2025: the contribution year "
     "1 February 2025 - 31 January 2026 only"},
    {2026, 10000, "art. 81 ust. 2 again once the interim year is over (from 1 February 2026)"},
};

// The average monthly pay in the enterprise sector, profit payments
// included, in the fourth quarter of a year: the measure of the lump-sum
// health bands (60 / 100 / 180 %) of the year after and of a cooperating
// person's basis.
struct AverageWageQ4Row {
  int year;
  std::int64_t grosze;
  const char* source;
};

inline constexpr AverageWageQ4Row kAverageWagesQ4[] = {
    {2021, 622104, "announcement of the President of GUS of January 2022"},
    {2022, 696594, "announcement of the President of GUS of January 2023"},
    {2023, 776785, "announcement of the President of GUS of January 2024"},
    {2024, 854918, "announcement of the President of GUS of January 2025"},
    {2025, 922864, "announcement of the President of GUS of 22 January 2026"},
};

// The rates of the owners' health contribution and the lump sum's bands of
// yearly revenue less the social contributions, with the share of the
// average pay each band takes as the monthly basis. Each row holds from its
// year until the next row; the first row serves earlier years as well.
struct HealthRatesRow {
  int fromYear;
  std::int16_t rate;        // ten-thousandths: the tax scale, the lump sum, the annual settlement
  std::int16_t linearRate;  // ten-thousandths: the linear tax's income
  std::int64_t bandUpTo[2];    // whole złoty: the upper limits of the first two bands
  std::int16_t bandShare[3];   // ten-thousandths of the average pay
  const char* source;
};

inline constexpr HealthRatesRow kHealthRates[] = {
    {2022, 900, 490, {60000, 300000}, {6000, 10000, 18000},
     "act on health care services financed from public funds, art. 79 (9 %, 4,9 % of the linear tax's income) "
     "and art. 81 (the lump sum's bands: 60 % of the average pay up to 60 000 zł, 100 % up to 300 000 zł, "
     "180 % above), as in force from 2022"},
};

constexpr const HealthRatesRow& HealthRatesOf(int year) {
  const HealthRatesRow* found = &kHealthRates[0];
  for (const HealthRatesRow& r : kHealthRates)
    if (r.fromYear <= year) found = &r;
  return *found;
}
