#include "documents/sums/monthsums.h"
#include "vatregisters/print/taxbookchoice.h"

namespace {

struct TaxBookPrinters {
  TaxBookLayout1Printer first;
  TaxBookLayout2Printer second;
};

TaxBookPrinters& Printers() {
  static TaxBookPrinters printers;
  return printers;
}

}  // namespace

void SetTaxBookPrinters(TaxBookLayout1Printer first, TaxBookLayout2Printer second) {
  Printers() = {std::move(first), std::move(second)};
}

void PrintTaxBook(std::int32_t firmId, long context, const std::string& name, PackedDate given,
                  int year, int firstMonth, int lastMonth) {
  const TaxBookLayout layout = ChooseTaxBookLayout(year, given, [&] {
    // The sums are released before the printout starts.
    MonthSumsArray sums(firmId, 2016, 1, lastMonth);
    if (!sums.Compute(true)) return false;
    for (int m = 1; m <= lastMonth; ++m)
      if (sums[m].br) return true;
    return false;
  });
  if (layout == TaxBookLayout::First) {
    if (Printers().first) Printers().first(firmId, context, name, year, firstMonth);
  } else if (Printers().second) {
    Printers().second(firmId, context, name, year, firstMonth, lastMonth);
  }
}
