/*
 * Holds the program's one handler and passes it the changed months; an empty list of months calls
 * nothing.
 */
#include "payroll/records/taxmonths.h"

#include <utility>

namespace {
TaxMonthsChanged gHandler;
}  // namespace

TaxMonthsChanged SetTaxMonthsChangedHandler(TaxMonthsChanged handler) {
  return std::exchange(gHandler, std::move(handler));
}

void TellTaxMonthsChanged(std::int32_t firmId, const std::vector<int>& taxMonths) {
  if (gHandler && !taxMonths.empty()) gHandler(firmId, taxMonths);
}
