#pragma once

#include <cstdint>
#include <span>

#include "documents/posting/docprepare.h"
#include "documents/posting/docseries.h"

// Posting many prepared documents at once (a report's "book every position"):
// each gets its VAT date and register lines as an imported document does,
// and all are saved as one series.
class BatchPosting {
 public:
  // vatPeriodKind: the firm's VAT settlement kind of the period (3 and 4
  // settle by the cash method).
  BatchPosting(DocTables& tables, int registerKind, std::int32_t firmId, int year, int month,
               int vatPeriodKind);
  void Post(const DocRecord& record, std::span<const DocPayment> payments);
  // Saves the series; false after a refusal or failure (shown).
  bool Finish();
  const DocSeries& series() const { return series_; }

 private:
  DocSeries series_;
  PrepareContext context_;
};
