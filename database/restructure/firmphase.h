#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

class StepProgress;

// The firm databases' schema stage of the restructuring of generation 38: each
// firm database of version 38 (FRMnnnn.MDB) gets the declared tables of 40
// (the employee, payroll, PIT-4, month-state, sums and payment tables, empty,
// the new fields of payref, Kontrahent, Item, Invoice and Ledger, the
// relations from ee), its invoices' old markings moved into doc_type and proc
// (Invoice.split then dropped), the firm's legacy files (ConvertFirmLegacyFiles),
// the conversion given (with the database and the firm's folder BUSINESS/<id>),
// and version 40, in one transaction per database; after the commit the
// converted employee folders are removed. A failure, a failing invoice row included, is
// rolled back and shown; the database stays at 38. Above 38: left alone;
// below (or none): the version message, OK leaves it alone (leftAlone),
// Cancel fails the phase. One progress step per firm. False when any firm
// failed or the message was cancelled.
using FirmConversion =
    std::function<void(platform::dao::CdbDatabase& db, const std::string& firmFolder)>;
bool RestructureFirmDatabases(const std::string& folder, const std::vector<int>& firms,
                              StepProgress& progress, std::vector<int>& leftAlone,
                              const FirmConversion& convert);

// The legacy files of a firm's folder: the employee folders, the payroll lists,
// the PIT-4 files, the e-declarations' employee references, the month states
// and the document identifiers (the payments on account, which need the
// bank's currency codes, are the caller's). The employee folders that are to stay (a file told and
// not converted).
std::vector<std::filesystem::path> ConvertFirmLegacyFiles(platform::dao::CdbDatabase& db,
                                                          const std::string& firmFolder);

// The invoices' old markings (Invoice.split, bit 7 of spare2) into doc_type
// and proc: a row with either gets spare2 without bit 7, doc_type 1 for the
// bit (else 0) and proc 1 for split (else 0); other rows stay Null in both.
void ConvertInvoiceMarkings(platform::dao::CdbDatabase& db);
