#pragma once

#include <cstdint>
#include <functional>

#include "base/dates/packeddate.h"
#include "documents/record/docrecord.h"
#include "platform/dao/dao.h"

// The rows of the tax book (or the lump-sum record) of a month, table pkpir
// in the order of its index reg, each with its document.
class BookRowReader {
 public:
  // Reads the database's pkpir and Ledger, which must outlive the reader.
  explicit BookRowReader(platform::dao::CdbDatabase& db);

  // Calls visit for every row of the month with its date and its document,
  // whose book amount is the row's amount (not yet in PLN). A row whose
  // document is missing is not visited but counted. Database failures pass
  // to the caller.
  void ReadMonth(int year, int month, const std::function<void(PackedDate regDate, DocRecord& doc)>& visit);

  // Rows left out so far for want of their document.
  int skipped() const { return skipped_; }

 private:
  platform::dao::CdbDatabase* db_;
  int skipped_ = 0;
};

// Tells the user how many rows were left out, when any were.
void ReportSkippedBookRows(int skipped);
