#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/amount/amount.h"

// The owner's tax figures that change with the tax year, one table each:
// the value, the first year it holds for and where it is published. A year
// after the last row has no figure: the program tells the user and takes none
// (README, "A new year").

struct LinearHealthLimitRow {
  int year;
  std::int32_t zloty;
  const char* source;
};

// The yearly limit of the health contributions a linear (19 %) taxpayer
// deducts from income or counts as costs (PIT act art. 23 ust. 1 pkt 58,
// art. 30c ust. 2 pkt 2).
inline constexpr LinearHealthLimitRow kLinearHealthLimits[] = {
    {2022, 8700, "the PIT act's own amount for 2022"},
    {2023, 10200, "Minister of Finance's announcement (obwieszczenie) of December 2022"},
    {2024, 11600, "Minister of Finance's announcement of December 2023"},
    {2025, 12900, "Minister of Finance's announcement of December 2024"},
    {2026, 14100, "Minister of Finance's announcement of December 2025"},
};

// The limit of the tax year; nothing before the deduction began (2022) or
// after the table's last year.
std::optional<CAmount> LinearHealthLimit(int year);

// What the user is told of a year without the limit.
std::string NoLinearHealthLimitText(int year);
