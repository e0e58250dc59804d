#pragma once

#include <cstddef>

#include "documents/payments/receiptdata.h"

// The spreading of one receipt or payout over a contractor's open items by
// the payment wizard.

// After a payment is chosen: every item's conversion rate becomes 10 for a
// payment in PLN, the item's own rate for a payment in the item's currency,
// else 0 (still to be given); its allocation in the payment currency 0.
void ResetItemRates(CReceiptData& data);

// The least amount in the payment currency (in steps of 0.01) whose
// conversion back covers the item's allocation in its own currency; the
// search stops where a step of 0.01 no longer changes the conversion.
void FitPaymentAmount(const CReceiptData& data, ReceiptItem& item);

// Allocates the payment to the items in their order from item first on
// (earlier items keep theirs), converting between currencies; an item whose
// rate is still unknown gets nothing. Sets the allocated total and the rest
// on account.
void AllocateReceipt(CReceiptData& data, std::size_t first);

// The checks of "Zakończ": a negative rest on account is confirmed (string
// 65273, OK/Cancel); an item allocated more than it has open refuses with
// string 65272 naming it. -1 when the wizard may finish, else the item to
// select (or -2 for the rest on account).
int CheckReceiptFinish(const CReceiptData& data);
