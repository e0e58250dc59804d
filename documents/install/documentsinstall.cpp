#include "documents/install/documentsinstall.h"

#include "documents/sums/monthsums.h"
#include "firms/incomesources.h"

namespace {

// A firm's figures from its monthly sums.
class MonthSumsFigures : public FirmFiguresSource {
 public:
  bool LumpSumIncome(std::int32_t firmId, int year, CAmount out[12][kLumpSumPositions]) override {
    MonthSumsArray sums(firmId, year, 1, 12);
    if (!sums.Compute(false)) return false;
    for (int month = 1; month <= 12; ++month)
      sums.GetLumpSumIncome(month, out[month - 1], kLumpSumPositions);
    return true;
  }
  // Revenue and costs for the income-tax returns and the health
  // contributions come with the Parts that define them (December, stocktaking).
  bool RevenueCosts(std::int32_t, int, CAmount[12], CAmount[12], bool) override { return false; }
  bool MonthFigures(std::int32_t, int, bool, CAmount[12], CAmount[12]) override { return false; }
};

}  // namespace

void InstallDocumentsServices() {
  static MonthSumsFigures figures;
  SetFirmFiguresSource(&figures);
}
