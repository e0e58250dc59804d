#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/dao/database.h"
#include "platform/dao/exception.h"

// A writer's walks of a whole period: while it lives the firm database is
// read copied into a small page cache instead of through its memory mapping,
// so the memory of a file's build does not grow with the number of its rows
// (and no mapped page is faulted in, given back and faulted in again). A
// file of at most kMappedLimit bytes stays mapped: mapped whole it takes no
// more memory than that, and its pages are not read one call each.
class JpkLongRead {
 public:
  static constexpr std::uintmax_t kMappedLimit = std::uintmax_t{16} << 20;

  explicit JpkLongRead(platform::dao::CdbDatabase& db) : db_(db) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(db.GetName(), error);
    copied_ = error || size > kMappedLimit;
    if (copied_) db_.SetMappedReads(false);
  }
  ~JpkLongRead() {
    if (!copied_) return;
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
  bool copied_ = false;
};
