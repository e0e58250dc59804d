#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "documents/record/docpayment.h"
#include "platform/dao/dao.h"

// The payments of one VAT invoice or bill as the payments dialog edits them.
struct InvoicePayments {
  static constexpr int kMaxNewEntries = 21;

  std::int32_t invoiceId = 0;
  CDate issueDate;
  std::string currency = "PLN";  // the invoice's currency and stored rate
  std::int32_t rate = 10;
  CAmount amount;                   // DocAmt + CorrAmt
  std::vector<DocPayment> stored;   // as read when the dialog opened
  std::vector<DocPayment> payments; // as edited, by payment date

  // A payment's value in the invoice's currency.
  CAmount ValueOf(const DocPayment& payment) const;
  // The amount less every payment's value.
  CAmount Remaining() const;
};

// One row of inv_pay at the cursor.
DocPayment ReadInvoicePaymentRow(platform::dao::CdbRecordset& row);

// Reads the invoice and every one of its payments (none is left out, however
// many there are). A database error is shown; false then.
bool LoadInvoicePayments(platform::dao::CdbDatabase& db, std::int32_t invoiceId, InvoicePayments& out);

// A new payment may be entered while fewer than 21 are listed; else string
// 65314 is shown with 21.
bool CanAddInvoicePayment(const InvoicePayments& payments);

enum class PaymentsSaveResult { kSaved, kChangedElsewhere, kFailed };

// Rewrites the invoice's payments and its settled state in one transaction
// under the firm database's write lock. When another workstation changed the
// stored payments since they were read, nothing is written: "Wpłaty za tę
// fakturę zmieniono w międzyczasie. Lista zostanie odczytana ponownie." and
// the payments are read anew. A database error rolls back and is shown.
PaymentsSaveResult SaveInvoicePayments(platform::dao::CdbDatabase& db, InvoicePayments& payments);
