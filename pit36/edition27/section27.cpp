#include "pit36/edition27/section27.h"

namespace PIT36_27 {

using pit36::Max0;
using pit36::Smaller;

LossSplit SplitBusinessLoss(CAmount loss, CAmount lost, int variant) {
  if (loss.Less(lost)) return {loss, CAmount(), lost - loss};
  if (CAmount() < lost) return {lost, loss - lost, CAmount()};
  return {CAmount(), variant == 1 ? loss : CAmount(), CAmount()};
}

namespace {
// Each person's controls: its own + person (taxpayer, spouse side by side).
enum : int {
  kReceivablesReduceBase = 7211,
  kReceivablesReduceLater = 7213,
  kReceivablesRaiseLoss = 7215,
  kLiabilitiesRaiseBase = 7217,
  kLiabilitiesReduceLoss = 7219,
  kReceivablesRaiseBase = 7221,
  kReceivablesReduceLoss = 7223,
  kLiabilitiesReduceBase = 7225,
  kLiabilitiesReduceLater = 7227,
  kLiabilitiesRaiseLoss = 7229,
  kTotalDecrease = 7231,
  kTotalIncrease = 7233,
  kBase = 7235,
  kLoss = 7236,
  kIncomeBefore = 7210,
  kLossLeft = 7129,
  kIncomeToTax = 7137,
};
}  // namespace

void RecalcBadDebtBlock(pit36::Values& m, const WzSums sums[2], int persons) {
  const CAmount before = m.Get(kIncomeBefore);
  CAmount base = Max0(before);
  for (int p = 0; p < 2; ++p) {
    const bool counted = p < persons;
    const CAmount wa = counted ? sums[p][0] : CAmount(), wb = counted ? sums[p][1] : CAmount();
    const CAmount wc = counted ? sums[p][2] : CAmount(), wd = counted ? sums[p][3] : CAmount();
    const CAmount loss = m.Get(kLossLeft + p);
    const bool hasLoss = CAmount() < loss;
    auto at = [&](int control) -> CAmount& { return m[control + p]; };
    if (hasLoss) {
      for (int c : {kReceivablesReduceBase, kLiabilitiesReduceBase, kReceivablesReduceLater, kLiabilitiesReduceLater,
                    kLiabilitiesRaiseBase, kReceivablesRaiseBase})
        at(c) = CAmount();
      at(kReceivablesRaiseLoss) = wa;
      at(kLiabilitiesReduceLoss) = wb;
      at(kReceivablesReduceLoss) = wc;
      at(kLiabilitiesRaiseLoss) = wd;
    } else {
      // The decreases are capped at the joint base left, the rest carried
      // to the next three years.
      at(kReceivablesReduceBase) = Smaller(wa, Max0(base));
      at(kReceivablesReduceLater) = wa - at(kReceivablesReduceBase);
      at(kLiabilitiesReduceBase) = Smaller(wd, Max0(base - at(kReceivablesReduceBase)));
      at(kLiabilitiesReduceLater) = wd - at(kLiabilitiesReduceBase);
      at(kLiabilitiesRaiseBase) = wb;
      at(kReceivablesRaiseBase) = wc;
      for (int c : {kReceivablesRaiseLoss, kLiabilitiesReduceLoss, kReceivablesReduceLoss, kLiabilitiesRaiseLoss})
        at(c) = CAmount();
    }
    const CAmount decrease = at(kReceivablesReduceBase) + at(kReceivablesRaiseLoss) + at(kLiabilitiesReduceBase) +
                             at(kLiabilitiesRaiseLoss);
    const CAmount increase = at(kLiabilitiesRaiseBase) + at(kLiabilitiesReduceLoss) + at(kReceivablesRaiseBase) +
                             at(kReceivablesReduceLoss);
    at(kTotalDecrease) = decrease;
    at(kTotalIncrease) = increase;
    // With a loss the increases first use the loss up and the decreases
    // raise it; without one they move the base both ways.
    if (hasLoss) {
      base += Max0(increase - decrease - loss);
      m[kLoss + p] = Max0(loss + decrease - increase);
    } else {
      base += increase - decrease;
      m[kLoss + p] = CAmount();
    }
  }
  m[kBase] = Max0(base);
  m[kIncomeToTax] = m.Get(kBase);
}

}  // namespace PIT36_27
