#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/report/reportdata.h"
#include "documents/record/docrecord.h"
#include "platform/dao/dao.h"

// The numbers a document holds in the book and the registers, as the
// documents window's form view and its postings report show them, and the
// reports of the window built over the firm's register.

// "number/month/year" of each book row of the document (pkpir on index doc),
// joined with ", ". Database failures pass to the caller.
std::string BookEntriesText(platform::dao::CdbRecordset& pkpir, std::int32_t id);
// The sales-register lines of the document (SR on index Doc), one item per
// change of register date.
std::string SalesLinesText(platform::dao::CdbRecordset& sr, std::int32_t id);
// The purchase-register numbers of RZ, RST and RZB: the document's own
// numbers before 2013, then those of its InputVAT lines (index Doc).
std::array<std::string, 3> PurchaseNumbersTexts(platform::dao::CdbRecordset& inputVat,
                                                const DocRecord& r);

// What a report of the window needs of the firm.
struct DocReportFirm {
  std::int32_t id = 0;
  std::string shortName;
  int registerKind = regkind::kBookVat;
  int rateFlag = 0;  // the firm's lump-sum rate flag (booking option)
  int rateCode = 1;  // the firm's default lump-sum rate (booking option)
};

// "Dekretacje": the documents of the month with their places in the book
// and the registers. False after a database failure (shown).
bool BuildPostingsReport(ReportData& report, const DocReportFirm& firm, int year, int month);

// "&Zapisy na kontach...": the documents of the year that carry an account,
// by account and date, with each account's sum. False after a database
// failure (shown); years before 2005 are refused by the caller.
bool BuildAccountEntriesReport(ReportData& report, const DocReportFirm& firm, int year);
