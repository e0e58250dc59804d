#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edeclarations/bulk/bulkentry.h"
#include "platform/dao/recordset.h"

// The office-wide search of declarations ready to sign (status 16) or signed
// and waiting to be sent (24), in the registers of every firm, its employees
// and every owner, leaving out what the user has no rights to.

// What was left out for missing rights.
struct RightsSkips {
  int firms = 0;
  int owners = 0;
  int payroll = 0;
  int vat = 0;
};

struct BulkSearchResult {
  std::vector<BulkEntry> entries;
  SubjectNames names;
  RightsSkips skipped;
  bool overflow = false;
};

// The rows of one sub key with the sought status (the recordset on the index
// "status"), appended as checked entries up to the limit; a row past the limit
// sets the overflow. Payer's and VAT declarations are counted and left out
// when asked. True when anything was added.
bool CollectBulkEntries(platform::dao::CdbRecordset& rs, bool sign, std::int32_t subject,
                        const std::string& sub, std::vector<BulkEntry>& entries, std::size_t limit,
                        bool& overflow, bool skipPayroll, int& payroll, bool skipVat, int& vat);

// Whether a row of the declaration symbol is left out for missing rights: a
// payer's declaration with skipPayroll, a VAT one with skipVat, counted in
// payroll or vat.
bool SkippedForRights(const std::string& symbol, bool skipPayroll, int& payroll, bool skipVat,
                      int& vat);

// Reads every register; false when the firm or owner table or a firm's
// employees could not be read (told).
bool SearchBulkDeclarations(bool sign, BulkSearchResult& result);

// The message about what was left out for missing rights ("uwzględnimy" in
// the future wording, "uwzględniono" in the past); empty when nothing was.
std::string RightsSkipsText(const RightsSkips& skipped, bool future);
// Shows it (OK/Cancel); true when the user cancels.
bool ConfirmRightsSkips(const RightsSkips& skipped, bool future);

// The bulk dialog over the result; the UI installs it.
using BulkDialogRunner =
    std::function<void(bool sign, std::vector<BulkEntry>& entries, const SubjectNames& names)>;
BulkDialogRunner SetBulkDialogRunner(BulkDialogRunner runner);

// The commands "podpisz..." (sign) and "wyślij...": the search, the messages
// about overflow, rights and an empty result, then the dialog.
void SearchDeclarationsToSign(bool sign);
