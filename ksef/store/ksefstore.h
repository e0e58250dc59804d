#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// What the KSeF client keeps in the firm database: the KSeF fields of table
// Invoice (ref, sesh_no, full_no, digest, time_sent, time_done, failure) and
// table sesh, one row per session in which invoices were sent (batch, dt
// while its receipt is awaited, failure, UPO). An invoice sent in an
// interactive session is recorded by RecordKsefSend (invoicing/window/ksefrecords.h).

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

// Today by the KSeF client's clock, local date.
platform::dao::Variant KsefTodayVariant();
