#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// One open document offered for a payment: filled by the collection, the
// last three by the payment wizard.
struct ReceiptItem {
  std::int32_t id = 0;
  std::string number;
  PackedDate date = 0;  // the currency date, else the event date
  std::string currency;
  std::int32_t rate = 10;
  CAmount amount;                 // the book amount, made positive
  CAmount open;                   // less the payments recorded so far
  CAmount allocated;              // in the document's currency
  CAmount allocatedInPayment;     // in the payment's currency
  std::int32_t paymentRate = 10;  // the payment currency's rate for this document
};

// One unspent payment on account of the contractor (table payonact).
struct OnAccountPayment {
  PackedDate date = 0;
  CAmount amount;
  std::string currency;
  std::int32_t rate = 10;
  std::uint8_t method = 0;
};

// What the payment wizard's pages share: the contractor, its open items and
// payments on account, and the payment entered or picked with its
// allocation. The collection of the open items is the owner's.
class CReceiptData {
 public:
  CReceiptData(int kind, std::int32_t firmId) : kind(kind), firmId(firmId) {}
  virtual ~CReceiptData() = default;

  void ClearLists() {
    items.clear();
    onAccount.clear();
  }
  // Fills the two lists for the contractor; false after a database failure
  // (shown).
  virtual bool Collect() = 0;

  int kind;
  std::int32_t firmId;
  int way = 1;               // 1 received ("Wpłata"), 0 paid out ("Wypłata")
  std::string contractorId;  // the VAT identifier with its country prefix
  std::string contractorName;
  std::vector<ReceiptItem> items;
  std::vector<OnAccountPayment> onAccount;
  bool newPayment = true;  // false: a payment on account was picked
  PackedDate date = 0;
  CAmount amount;
  CAmount allocatedTotal;
  CAmount remainder;  // the part given to no document, never negative
  std::string currency = "PLN";
  std::int32_t rate = 10;
  std::uint8_t method = 1;  // 1 "przelew", 2 "gotówka", 3 "kompensata"
};

// The payment wizard ("Wpłata" or "Wypłata") over the data; the invoicing
// windows install it. Returns the button id (IDCANCEL when abandoned).
using PaymentWizardRunner = std::function<int(CReceiptData& data)>;
PaymentWizardRunner SetPaymentWizardRunner(PaymentWizardRunner runner);
bool HasPaymentWizard();
int RunPaymentWizard(CReceiptData& data);
