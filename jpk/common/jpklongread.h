#pragma once

#include "platform/dao/database.h"

// A writer's walk of a whole period: every so many rows the pages of the
// firm database's mapping that the walk made resident are given back, so
// the memory of a file's build does not grow with the number of its rows.
class JpkLongRead {
 public:
  explicit JpkLongRead(platform::dao::CdbDatabase& db) : db_(db) {}
  void Row() {
    if (++rows_ % 1024 == 0) db_.ReleaseMappedPages();
  }

 private:
  platform::dao::CdbDatabase& db_;
  long rows_ = 0;
};
