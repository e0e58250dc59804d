#pragma once

#include <array>

#include "base/amount/amount.h"
#include "pit36/common/values.h"

// Section H of PIT-36 (27) and (28) on the main page's amounts: the business
// loss against the deductions lost, and the bad-debt block of (28).
namespace PIT36_27 {

// The business loss L of a person against the deductions D it lost the
// right to (7121/7122): the loss's decrease (7125/7126), the loss left
// (7129/7130) and the increase of the base (7123/7124). With nothing lost,
// (27) shows no loss left and (28) the whole loss.
struct LossSplit {
  CAmount decrease, left, baseIncrease;
};
LossSplit SplitBusinessLoss(CAmount loss, CAmount lost, int variant);

// The PIT/WZ (2019-2020) totals of a person in the page's order:
// receivables reducing the base, liabilities increasing it, receivables
// increasing it, liabilities reducing it.
using WzSums = std::array<CAmount, 4>;

// The bad-debt block of (28): from the base before bad debts (7210) and each
// person's loss left (7129/7130), the fourteen positions of each person
// (7211 to 7234), the base 7235, the losses 7236/7237 and the income to tax
// 7137. `persons` is 1 or 2.
void RecalcBadDebtBlock(pit36::Values& main, const WzSums sums[2], int persons);

}  // namespace PIT36_27
