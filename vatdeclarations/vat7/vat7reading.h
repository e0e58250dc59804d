#pragma once

#include <cstdint>
#include <optional>

#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/docrecord.h"
#include "documents/sums/monthrows.h"
#include "documents/sums/monthsums.h"
#include "platform/dao/database.h"
#include "vatdeclarations/vat7/vat7boxes.h"

// What a VAT-7 computed from the registers read of the firm's file, handed
// by a month-end to the JPK_V7 of the same period built next, which takes
// it instead of reading it again while the file is as it was read (the
// connection's change mark unchanged: nothing written through it, nothing
// committed by another workstation). The month sums it computed are stored
// with the file's next transaction (MonthSumsArray::Compute given the mark).
struct Vat7Reading {
  std::int32_t firmId = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
  // The firm file, kept open in the pool until the reading goes (another
  // file opened meanwhile would close it, and its mark with it), and its
  // mark taken before anything was read.
  DbRef file;
  platform::dao::ChangeMark mark;
  // Set once everything below was read.
  bool complete = false;

  std::optional<MonthSumsArray> sums;
  std::optional<MonthSettings> settings;
  Vat7Proportion proportion;
  // The art. 89b scan (from 2013) by the rules of edition, with the
  // payments of the documents it read.
  bool scanned = false;
  int edition = 0;
  Vat7Corrections corrections;
  DocPaymentsById payments;
  // The documents of the scan's art. 89b walks.
  Vat7CorrectionDocs correctionDocs;
  // What the month sums' walk of the last month read (when computed here).
  MonthRows rows;

  // Whether this is a whole reading of the firm and period.
  bool Of(std::int32_t firm, int y, int first, int last) const {
    return complete && firmId == firm && year == y && firstMonth == first && lastMonth == last;
  }
};
