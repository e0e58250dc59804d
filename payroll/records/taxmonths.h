#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// What a write changed of the advances withheld in tax months: the months
// (MonthIndex) whose lists paid, or whose bills dated, a command stored,
// changed or deleted (a moved payout: the month it left and the one it came
// to; the later items the settlements recomputed). Their declarations made
// from the lists (the monthly PIT-4 of employertax/) are told about after
// the commit by the handler the program sets; none set: nothing is told.
using TaxMonthsChanged = std::function<void(std::int32_t firmId, const std::vector<int>& taxMonths)>;
// Returns the handler before.
TaxMonthsChanged SetTaxMonthsChangedHandler(TaxMonthsChanged handler);
// Calls the handler (after the write's commit); months may repeat.
void TellTaxMonthsChanged(std::int32_t firmId, const std::vector<int>& taxMonths);
