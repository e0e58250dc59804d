#include "documents/install/documentsinstall.h"

#include <utility>

#include "documents/sums/monthsums.h"
#include "firms/incomesources.h"

namespace {

StockTakeReader& StockSlot() {
  static StockTakeReader reader;
  return reader;
}

// The firm's stocktakings; none without a reader.
bool ReadStockTakes(std::int32_t firmId, int year, FirmStockTakes& out) {
  out = FirmStockTakes();
  return !StockSlot() || StockSlot()(firmId, year, out);
}

// The tax book's revenue (columns 7 and 8) and costs (columns 10, 11 and 14)
// of sums.
CAmount BookRevenue(const MonthSums& s) { return s.pz2 + s.pz6; }
CAmount BookCosts(const MonthSums& s) { return s.pz7 + s.pz8 + s.pz10 + s.pz11; }

// A firm's figures from its monthly sums: the tax book's revenue and costs,
// or the parts of them subject to the health contribution.
class MonthSumsFigures : public FirmFiguresSource {
 public:
  bool LumpSumIncome(std::int32_t firmId, int year, CAmount out[12][kLumpSumPositions]) override {
    MonthSumsArray sums(firmId, year, 1, 12);
    if (!sums.Compute(false)) return false;
    for (int month = 1; month <= 12; ++month)
      sums.GetLumpSumIncome(month, out[month - 1], kLumpSumPositions);
    return true;
  }
  bool RevenueCosts(std::int32_t firmId, int year, CAmount revenues[12], CAmount costs[12],
                    bool decemberFlag) override {
    MonthSumsArray sums(firmId, year, 1, 12);
    if (!sums.Compute(false)) return false;
    for (int month = 1; month <= 12; ++month) {
      const MonthSums& s = sums[month];
      revenues[month - 1] = BookRevenue(s);
      costs[month - 1] = BookCosts(s);
    }
    FirmStockTakes stock;
    if (!ReadStockTakes(firmId, year, stock)) return false;
    AddStockTakeChanges(stock, year, decemberFlag, costs);
    return true;
  }
  bool RevenueCostsThrough(std::int32_t firmId, int year, int month, int lastDay, CAmount& revenue,
                           CAmount& costs) override {
    MonthSums s;
    if (!ComputeMonthSumsThrough(firmId, year, month, lastDay, s)) return false;
    revenue = BookRevenue(s);
    costs = BookCosts(s);
    return true;
  }
  bool MonthFigures(std::int32_t firmId, int year, bool withStocktaking, CAmount revenues[12],
                    CAmount costs[12]) override {
    MonthSumsArray sums(firmId, year, 1, 12);
    if (!sums.Compute(false)) return false;
    for (int month = 1; month <= 12; ++month) {
      revenues[month - 1] = sums[month].przych_z;
      costs[month - 1] = sums[month].koszty_z;
    }
    if (!withStocktaking) return true;
    FirmStockTakes stock;
    if (!ReadStockTakes(firmId, year, stock)) return false;
    AddStockTakeChanges(stock, year, false, costs);
    return true;
  }
};

}  // namespace

void InstallDocumentsServices() {
  static MonthSumsFigures figures;
  SetFirmFiguresSource(&figures);
}

StockTakeReader SetStockTakeReader(StockTakeReader reader) {
  return std::exchange(StockSlot(), std::move(reader));
}

void AddStockTakeChanges(const FirmStockTakes& stock, int year, bool yearEndByFlag,
                         CAmount costs[12]) {
  int previous = stock.present[0] ? 0 : -1;
  for (int slot = 1; slot <= 12; ++slot) {
    if (!stock.present[static_cast<std::size_t>(slot)]) continue;
    // From 2012 the December advance counts the end of the year only when told to.
    if (slot == 12 && yearEndByFlag && year >= 2012 && !stock.decemberFlag) continue;
    if (previous >= 0)
      costs[slot - 1] += stock.values[static_cast<std::size_t>(previous)] -
                         stock.values[static_cast<std::size_t>(slot)];
    previous = slot;
  }
}
