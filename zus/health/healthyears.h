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
