#include "documents/posting/batchposting.h"

BatchPosting::BatchPosting(DocTables& tables, int registerKind, std::int32_t firmId, int year,
                           int month, int vatPeriodKind)
    : series_(tables, registerKind, firmId, year, month, false) {
  context_.cashVat = vatPeriodKind == 3 || vatPeriodKind == 4;
  context_.year = year;
  context_.markPayments = false;
  context_.badDebtMonths = false;
}

void BatchPosting::Post(const DocRecord& record, std::span<const DocPayment> payments) {
  DocRecord r = record;
  std::vector<RegisterLine> lines;
  PrepareOutsideDocument(r, payments, context_, lines);
  series_.Add(r, lines, payments);
}

bool BatchPosting::Finish() { return series_.Save(); }
