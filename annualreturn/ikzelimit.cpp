#include "annualreturn/ikzelimit.h"

#include <string>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"
#include "ownertax/sourcelists.h"
#include "payroll/records/parms.h"

namespace annual {

IkzeLimitAnswer IkzeLimitOf(int year, bool business) {
  IkzeLimitAnswer answer;
  answer.business = business;
  if (year < 2022) return answer;
  answer.state = IkzeLimitAnswer::State::kUnknown;
  ParmsRec parms;
  const int found = parms.LoadForMonth(CMonth(year, 12));
  if (found < 0) return answer;
  if (found == 0 || PackedYear(parms.from_date) != year || !(CAmount() < parms.min_podst)) {
    answer.why =
        "Brak parametrów kadrowo-płacowych na rok " + std::to_string(year) +
        " (minimalnej podstawy dla prowadzących działalność, 60% prognozowanego przeciętnego "
        "wynagrodzenia), więc nie można sprawdzić limitu wpłat na IKZE. Wpisz je w parametrach "
        "kadrowo-płacowych.";
    return answer;
  }
  answer.state = IkzeLimitAnswer::State::kKnown;
  answer.limit = CAmount(parms.min_podst).MulDiv(business ? 3 : 2, 1);
  return answer;
}

bool OwnerRunsBusiness(std::int32_t ownerId, int year, bool& runs) {
  runs = false;
  CIncomeSrcList0 lumpSum, general, rental;
  if (!CollectIncomeSources(ownerId, year, lumpSum, general, rental, nullptr)) return false;
  runs = !general.empty();
  for (std::size_t i = 0; i < lumpSum.size() && !runs; ++i) runs = lumpSum[i].privateRental == 0;
  return true;
}

IkzeLimitAnswer PersonIkzeLimit(int year, bool business, std::int32_t ownerId) {
  if (year < 2022) return {};
  if (!business && ownerId != 0 && !OwnerRunsBusiness(ownerId, year, business)) {
    IkzeLimitAnswer failed;
    failed.state = IkzeLimitAnswer::State::kUnknown;
    return failed;
  }
  return IkzeLimitOf(year, business);
}

}  // namespace annual
