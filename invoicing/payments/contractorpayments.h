#pragma once

#include <cstdint>

#include "documents/payments/receiptdata.h"
#include "platform/dao/dao.h"

// The invoices of the payment wizard: a contractor's open invoices by issue
// date and his payments on account.
class PAY4INVS : public CReceiptData {
 public:
  PAY4INVS(std::int32_t firmId, platform::dao::CdbDatabase& db) : CReceiptData(0, firmId), db_(db) {}
  bool Collect() override;
  bool Load() { return Collect(); }

 private:
  platform::dao::CdbDatabase& db_;
};

// Writes what the wizard decided, all or nothing: the payment on account used
// is deleted, every invoice given a share gets its payment and its settled
// state, an invoice gone meanwhile gives its share to the rest, and a rest is
// kept as a payment on account. False after a shown message.
bool WriteContractorPayment(platform::dao::CdbDatabase& db, const CReceiptData& data);

// The command "Wpłata kontrahenta...": the wizard, then the writes.
bool RecordContractorPayment(platform::dao::CdbDatabase& db, std::int32_t firmId);
