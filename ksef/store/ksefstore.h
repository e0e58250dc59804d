#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// What the KSeF client keeps in the firm database: the KSeF fields of table
// Invoice (ref, sesh_no, full_no, digest, time_sent, time_done, failure) and
// table sesh, one row per session in which invoices were sent (batch, dt
// while its receipt is awaited, failure, UPO).

// The default workspace's transaction for a scope: rolled back unless
// committed.
class KsefTransaction {
 public:
  KsefTransaction();
  ~KsefTransaction();
  KsefTransaction(const KsefTransaction&) = delete;
  KsefTransaction& operator=(const KsefTransaction&) = delete;
  void Commit();

 private:
  bool done_ = false;
};

// A time (seconds since 1970) as the value of a Date field in local time;
// null for 0 or less.
platform::dao::Variant KsefTimeVariant(std::int64_t time);

// Today by the KSeF client's clock, local date.
platform::dao::Variant KsefTodayVariant();

// Records one invoice sent in an interactive session, in one transaction: the
// session's sesh row (batch false, dt today) when it has none, and on the
// invoice row sesh_no, full_no, digest, ref (the KSeF number once accepted,
// else the element reference number), time_sent, time_done and failure
// (its first 255 characters, or null). Database failures pass to the caller.
void RecordKsefInvoiceSent(platform::dao::CdbDatabase& firmDb, std::int32_t invoiceId,
                           const std::string& sessionReference, const std::string& fullNumber,
                           const std::string& digest, const std::string& elementReference,
                           const std::string& ksefNumber, std::int64_t timeSent,
                           std::int64_t timeAccepted, const std::string& failure);

// The first n characters of a UTF-8 text (not bytes), for text fields.
std::string KsefCut(const std::string& text, std::size_t n);
