#pragma once

#include <map>
#include <string>

class ReportData;
class StatusVAT;
class ViesClient;
struct DocRecord;

// The answers of the VAT-status service or VIES by number within one report,
// so that every number is asked once (-1: the number is not valid).
using VatAnswerCache = std::map<std::string, int>;

// One row of the report that checks the contractors of registered
// documents: row tag the document, its VAT date, number, the contractor's
// tax number and name, then (mode 1) the contractor's status as a VAT payer
// and an empty cell, or (mode 0) an empty cell and the VIES verdict.
void VatStatusText(ReportData& report, const DocRecord& document, VatAnswerCache& vatCache,
                   StatusVAT& status, int mode, VatAnswerCache& viesCache, ViesClient& vies);
