#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "ledger/print/summaries.h"

// Three one-page analyses of a firm's tax book over a month range of a year,
// from the monthly sums and the stocktakings.

// The sums of the book over the range and the opening and closing
// stocktakings.
struct BookFigures {
  CAmount sales, otherRevenue, purchases, incidental, otherExpenses;
  CAmount opening, closing;
};
// False when the monthly sums could not be computed (told by them).
bool LoadBookFigures(std::int32_t firmId, int year, int firstMonth, int lastMonth, BookFigures& out);

// "Marża handlowa": asks whether other revenue counts as sales (Cancel ends
// it).
void ReportTradeMarginRange(const std::string& firmName, std::int32_t firmId, int year,
                            int firstMonth, int lastMonth);
// "Wskaźniki rentowności".
void ReportProfitabilityRange(const std::string& firmName, std::int32_t firmId, int year,
                              int firstMonth, int lastMonth);
// "Rozliczenie dochodu z remanentem".
void ReportIncomeWithStockRange(std::int32_t firmId, const FirmHead& head, int year, int firstMonth,
                                int lastMonth);
