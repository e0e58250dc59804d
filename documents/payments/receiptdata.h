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
  std::string vatId;  // the VATN it is stored under (an older key of the contractor's too)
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
  // The contractor's rows stored before under its number alone
  // (PL811234567, not DE811234567): the older key when it differs from
  // contractorId, for rows that carry their own country and number, to be
  // taken row by row as IsPartyUnderOlderKey tells; empty when the same.
  std::string OlderContractorId() const;
  // That key for rows that carry no country (payments on account): empty
  // where such a row may be another party's, a number that is a Polish NIP
  // too.
  std::string OlderIdWithoutCountry() const;
  // The key of the payment on account picked: where it is stored.
  const std::string& PickedOnAccountId() const {
    return onAccountId.empty() ? contractorId : onAccountId;
  }

  int way = 1;               // 1 received ("Wpłata"), 0 paid out ("Wypłata")
  std::string contractorId;  // the VAT identifier with its country prefix (PartyVatKey)
  std::string contractorNip;  // as picked or typed, when known
  std::string contractorName;
  std::vector<ReceiptItem> items;
  std::vector<OnAccountPayment> onAccount;
  bool newPayment = true;  // false: a payment on account was picked
  std::string onAccountId;  // its vatId (empty: contractorId)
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
