#pragma once

#include <array>
#include <cstdint>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

// One of the twelve months before the first month settled by the program.
struct OpeningDataMonth {
  std::uint8_t jobDays = 0;
  std::uint8_t reqDays = 0;
  CAmount salary;
  CRatio rate;  // the employee's social contributions
  CAmount contributions;
};

// An employee's pay settled outside the program (table ee_ini, one row per
// employee): entry i is the month i + 1 before the first own month.
struct OpeningDataMonths {
  std::array<OpeningDataMonth, 12> months;
  std::uint16_t year = 0;
  std::uint8_t month = 0;

  // 1 loaded, 0 no row (the record unchanged), -1 a database failure (shown).
  static int Load(std::int32_t firmId, std::int32_t employeeId, OpeningDataMonths& out);
  // Stores the record as the employee's row (added or replaced); false after
  // a database failure (shown).
  bool Save(std::int32_t firmId, std::int32_t employeeId) const;
};
