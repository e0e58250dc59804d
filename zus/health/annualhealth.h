#pragma once

#include "base/amount/amount.h"

// One owner's yearly settlement of the health contribution, as the monthly
// ZUS settlement shows it in April for the year before.
struct ZusAnnualHealth {
  bool switched2022 = false;  // the owner changed his form of taxation for 2022
  CAmount income;             // the year's income (scale, linear) or revenue (lump sum)
  CAmount base;               // the year's base of the contribution
  CAmount due;                // contribution due for the year
  CAmount paid;               // sum of the monthly contributions of the year
  bool linear = false;        // settled under the linear tax

  void Clear() { *this = ZusAnnualHealth(); }
  bool operator==(const ZusAnnualHealth&) const = default;
};
