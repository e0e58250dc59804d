#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The exchange-rate difference of one payment of a foreign-currency document
// or invoice: what the owner of the payment dialog tells it about the
// document, the amounts at the two rates, and the voucher of the difference
// (the RTF template "RoznicaKursowa2" of the database folder's TEMPLATE).

struct ExchangeDiffContext {
  bool taxBook = false;  // the firm keeps the tax book (not the lump-sum record)
  std::string firmName;
  std::string firmAddress;
  std::string firmNip;
  bool revenue = false;  // a sales (revenue) document
  PackedDate documentDate = 0;
  std::string number;
  std::string contractorName;
  std::string contractorAddress;
  std::string contractorNip;
  // Differences are computed on the net part of a payment (business.ini of
  // the firm, [XchgDiff] ExclVAT).
  bool netBasis = false;
  CAmount gross;  // the document's totals in its currency
  CAmount net;
};

// One payment as its dialog holds it.
struct ExchangePayment {
  PackedDate date = 0;
  CAmount amount;
  std::string currency;
  std::int32_t eventRate = 0;    // the rate of the event day (0..9: none)
  std::int32_t paymentRate = 0;  // the rate of the payment day
};

struct ExchangeAmounts {
  CAmount base;  // the amount counted (its net part on a net basis)
  CAmount pln1;  // at the event-day rate
  CAmount pln2;  // at the payment-day rate
  bool hasPln1 = false;
  bool hasPln2 = false;
  CAmount difference;  // pln2 - pln1 when both rates are there
};

bool HasRate(std::int32_t storedRate);
ExchangeAmounts ComputeExchangeAmounts(const ExchangeDiffContext& context,
                                       const ExchangePayment& payment,
                                       const std::string& documentCurrency);

// The fields of the voucher, by their names in the template.
struct ExchangeVoucherField {
  std::string name;
  std::string value;
};
std::vector<ExchangeVoucherField> ExchangeVoucherFields(const ExchangeDiffContext& context,
                                                        const ExchangePayment& payment,
                                                        const std::string& documentCurrency,
                                                        PackedDate eventDate);
// Fills the template and opens the document; nothing when the template
// cannot be read.
bool PrintExchangeDifference(const ExchangeDiffContext& context, const ExchangePayment& payment,
                             const std::string& documentCurrency, PackedDate eventDate);

// The firm's setting of a net basis.
bool ExchangeNetBasis(std::int32_t firmId);
