#include "payroll/compute/payrollyears.h"

#include <algorithm>
#include <iterator>

const PayrollYearRules& PayrollRulesOf(int year, int month) {
  const int wanted = year * 12 + std::clamp(month, 1, 12) - 1;
  const PayrollYearRules* found = &kPayrollYears[0];
  for (const PayrollYearRules& row : kPayrollYears)
    if (row.year * 12 + row.month - 1 <= wanted) found = &row;
  return *found;
}
