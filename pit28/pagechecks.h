#pragma once

#include <string>

#include "base/amount/amount.h"

// Checks of the main page shared by every edition of the lump-sum return:
// each shows its message and answers the control to focus (0: passed).
namespace pit28 {

inline constexpr int kOppEdit = 2535, kKrsEdit = 2532;

// The message box every check of the page uses.
int FailAt(const std::string& text, int control);

// A negative revenue at a rate: the message with the rate text, true.
bool NegativeAt(CAmount amount, const char* format, const char* rate);

// The organisation's amount against the allowed one: question `questionId`
// (Yes corrects it and stops at its edit), then the 10-digit KRS.
int CheckOpp(CAmount& oppAmount, CAmount allowed, const std::string& krs, int questionId);

// The refund account, asked only with an overpayment and a holder; an IBAN
// starting with "PL" needs no SWIFT; the currency is checked when given.
struct RefundAccount {
  const std::string &holder, &iban, &swift, &currency;
};
int CheckRefundAccount(CAmount overpayment, const RefundAccount& account);

}  // namespace pit28
