#include "bank/rates/rateright.h"

#include <utility>

namespace {

RateEditRight& Check() {
  static RateEditRight check;
  return check;
}

}  // namespace

RateEditRight SetRateEditRight(RateEditRight check) {
  return std::exchange(Check(), std::move(check));
}

bool MayEditRates() { return !Check() || Check()(); }
