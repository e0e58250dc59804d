#pragma once

#include "platform/dao/database.h"
#include "platform/dao/exception.h"

// A writer's walks of a whole period: while it lives the firm database is
// read copied into a small page cache instead of through its memory mapping,
// so the memory of a file's build does not grow with the number of its rows
// (and no mapped page is faulted in, given back and faulted in again).
class JpkLongRead {
 public:
  explicit JpkLongRead(platform::dao::CdbDatabase& db) : db_(db) { db_.SetMappedReads(false); }
  ~JpkLongRead() {
    try {
      db_.SetMappedReads(true);
    } catch (const platform::dao::CdbException&) {
      // The database was closed meanwhile; a new connection maps again.
    }
  }
  JpkLongRead(const JpkLongRead&) = delete;
  JpkLongRead& operator=(const JpkLongRead&) = delete;

 private:
  platform::dao::CdbDatabase& db_;
};
