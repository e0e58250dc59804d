#include "vatregisters/print/taxbookchoice.h"

TaxBookLayout ChooseTaxBookLayout(int year, PackedDate given,
                                  const std::function<bool()>& hasResearchCosts) {
  if (year < 2016) return TaxBookLayout::First;
  if (year > 2016) return TaxBookLayout::Second;
  if (given != 0 && given >= MakePackedDate(2016, 4, 8)) return TaxBookLayout::Second;
  return hasResearchCosts && hasResearchCosts() ? TaxBookLayout::Second : TaxBookLayout::First;
}
