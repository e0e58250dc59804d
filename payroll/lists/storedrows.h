#pragma once

#include <cstdint>
#include <vector>

#include "database/pool/dbpool.h"
#include "platform/dao/database.h"
#include "platform/dao/variant.h"

// The rows a new list stored (CreatePayrollList), as it bound them, handed
// by a month-end to the settlement of the same month made next (ZusDra),
// which takes them instead of reading them again while the file is as the
// list's commit left it (the connection's change mark unchanged: nothing
// written through it since, nothing committed by another workstation).
struct StoredListRows {
  std::int32_t firmId = 0;
  int listMonth = 0;
  // The firm file, kept open in the pool while the rows are kept (another
  // file opened meanwhile would close it, and its mark with it), and its
  // mark taken after the commit. While kept the file counts as in use (no
  // compacting or replacing it): let the rows go once the DRA is made.
  DbRef file;
  platform::dao::ChangeMark mark;
  // Set once the list is committed, and only when the command's settlement
  // of the yearly limit rewrote none of its rows and no other workstation
  // committed between the list's commit and its mark.
  bool complete = false;
  // Each row's values of PayrollInsertSql (PayrollInsertPlace), in the
  // order stored.
  std::vector<std::vector<platform::dao::Variant>> rows;

  // Whether these are the whole list of the firm and month.
  bool Of(std::int32_t firm, int list) const {
    return complete && firmId == firm && listMonth == list;
  }
};
