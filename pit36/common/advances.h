#pragma once

#include "base/amount/amount.h"

// The advances of a month of the owner's PIT-5 data as every edition of the
// return takes them: the advance due in whole złoty, and the advance paid
// with what the months before left unpaid or overpaid carried on.
namespace pit36 {

struct MonthAdvance {
  CAmount due, paid;
};

class PaidAdvanceCarry {
 public:
  // dueRaw: the month's computed advance; reduction: what was taken off it
  // before payment; paidGiven and paidAmount: the amount paid as typed.
  MonthAdvance Take(CAmount dueRaw, CAmount reduction, bool paidGiven, CAmount paidAmount) {
    MonthAdvance m;
    m.due = CAmount(dueRaw).Round(0);
    const CAmount toPay = dueRaw - reduction;
    if (!paidGiven) {
      m.paid = toPay + carry;
      carry = CAmount() < carry + toPay ? CAmount() : carry + toPay;
    } else {
      m.paid = paidAmount;
      carry = carry + toPay - paidAmount;
    }
    if (m.paid.IsNegative()) m.paid = CAmount();
    return m;
  }
  CAmount carry;
};

}  // namespace pit36
