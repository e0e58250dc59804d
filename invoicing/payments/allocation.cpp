/*
 * Spreads one payment over open items. ResetItemRates prepares the conversion rates,
 * AllocateReceipt hands out the money in list order and calls FitPaymentAmount when an item in
 * another currency is covered in full, and CheckReceiptFinish looks at the outcome. The working
 * state lives in CReceiptData, so the rates must be set before allocating.
 */
#include "invoicing/payments/allocation.h"

#include <algorithm>

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"

namespace {
const CAmount kCent = CAmount::FromRaw(100);
}  // namespace

void ResetItemRates(CReceiptData& data) {
  for (ReceiptItem& item : data.items) {
    if (data.currency == "PLN")
      item.paymentRate = 10;
    else if (data.currency == item.currency)
      item.paymentRate = item.rate;
    else
      item.paymentRate = 0;
    item.allocatedInPayment = CAmount();
  }
}

void FitPaymentAmount(const CReceiptData& data, ReceiptItem& item) {
  const CAmount target = item.allocated;
  auto back = [&](CAmount p) {
    return ConvertAmountBetweenCurrencies(p, data.currency, item.paymentRate, item.currency, item.rate);
  };
  // The straight conversion is a first estimate that rounding can put off the target. Stepping
  // down comes first because it may end just under the target, and the upward loop then makes up
  // the shortfall.
  CAmount p = ConvertAmountWithRates(target, item.currency, item.rate, data.currency, item.paymentRate);
  // A rate so small that a cent of the payment does not move the converted
  // amount would keep the designed loops going for ever.
  for (int guard = 0; back(p) > target && guard < 100000; ++guard) {
    const CAmount q = p - kCent;
    if (back(q) == back(p)) break;
    p = q;
  }
  for (int guard = 0; back(p) < target && guard < 100000; ++guard) {
    const CAmount q = p + kCent;
    if (back(q) == back(p)) break;
    p = q;
  }
  item.allocatedInPayment = p;
}

// With 100.00 to spread over items open for 60.00 and 70.00 in the same currency, the first gets
// 60.00, the second the remaining 40.00, and the remainder is zero.
void AllocateReceipt(CReceiptData& data, std::size_t first) {
  data.allocatedTotal = CAmount();
  for (std::size_t i = 0; i < data.items.size(); ++i) {
    ReceiptItem& item = data.items[i];
    if (i >= first) {
      item.allocated = item.allocatedInPayment = CAmount();
      if (data.allocatedTotal < data.amount) {
        const CAmount rest = data.amount - data.allocatedTotal;
        if (item.currency == data.currency) {
          item.allocated = item.allocatedInPayment = std::min(rest, item.open);
        } else if (data.currency == "PLN" || item.paymentRate >= 10) {
          const CAmount c =
              ConvertAmountWithRates(rest, data.currency, item.paymentRate, item.currency, item.rate);
          if (c < item.open) {
            item.allocated = c;
            item.allocatedInPayment = rest;
          } else {
            item.allocated = item.open;
            FitPaymentAmount(data, item);
            // Fitting in steps of a cent may ask for slightly more than is left, so the share is
            // capped at the rest.
            item.allocatedInPayment = std::min(item.allocatedInPayment, rest);
          }
        }
      }
    }
    // Runs for items before first too, so the shares they keep reduce what later items can get.
    data.allocatedTotal += item.allocatedInPayment;
  }
  const CAmount rest = data.amount - data.allocatedTotal;
  data.remainder = rest > CAmount() ? rest : CAmount();
}

int CheckReceiptFinish(const CReceiptData& data) {
  if (data.remainder < CAmount() && MsgBoxId(65273, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return -2;
  for (std::size_t i = 0; i < data.items.size(); ++i)
    if (data.items[i].open < data.items[i].allocated) {
      MsgBox(FormatStringId(65272, {data.items[i].number}), MB_OK | MB_ICONEXCLAMATION);
      return static_cast<int>(i);
    }
  return -1;
}
