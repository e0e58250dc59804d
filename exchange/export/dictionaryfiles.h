#pragma once

#include <string>

#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/recordcolumns.h"
#include "payroll/records/parms.h"
#include "platform/dao/dao.h"

// Contractors and the dictionaries of the main database and the database
// folder as files of the transfer archive. Database and file errors pass to
// the caller.

namespace kdx {

// kt.tsv from Kontrahent of the database (the shared one, or a firm's).
void ExportContractors(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportTaxOffices(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportCurrencies(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportNbpRates(platform::dao::CdbDatabase& db, const std::string& folder);
// w3_opis.txt: each text once where it repeats the one before (case aside).
void ExportVehicleExpenseKinds(platform::dao::CdbDatabase& db, const std::string& folder);
// iratesl.tsv and iratest.tsv from the interest-rate files of databaseFolder,
// every entry (the designed export carried only the first 128): a rate's
// first day and the rate as its file keeps it (16 bits).
const FileColumns& InterestRateColumns();
void ExportInterestRates(const std::string& databaseFolder, const std::string& folder);

// The columns of kt.tsv, us.tsv, waluty.tsv, nbp.tsv, zrd.tsv, suspensi.tsv
// and of the owners' shares (WslXFrm.tsv, WslXZrd.tsv), for their writers
// and readers.
const FileColumns& ContractorColumns();
const FileColumns& TaxOfficeColumns();
const FileColumns& CurrencyColumns();
const FileColumns& NbpRateColumns();
const FileColumns& IncomeSourceColumns();
const FileColumns& SuspensionColumns();
const FileColumns& OwnerShareColumns();

// The columns of zrd_stat.tsv: the source and the year, then the months of
// each series as the designed file had them, then the 2 % lump-sum revenue
// (Income9_1 to Income9_12; an archive without them restores zero).
const FileColumns& IncomeSourceYearColumns();

// zrd.tsv, suspensi.tsv and zrd_stat.tsv: the income sources of all owners.
void ExportIncomeSources(platform::dao::CdbDatabase& db, const std::string& folder);
// <table>.tsv of the owners' shares (WslXFrm by FRM_ID, WslXZrd by ZRD_ID);
// the open ends 1800-01 and 2050-12 empty.
void ExportOwnerShares(platform::dao::CdbDatabase& db, const std::string& folder,
                       const std::string& table, const std::string& key);

// The columns of parms.tsv, through the payroll's record (38).
const RecordColumns<ParmsRec>& PayrollParmsColumns();
// parms.tsv: the payroll figures by date, through the payroll's record.
void ExportPayrollParms(platform::dao::CdbDatabase& db, const std::string& folder);

// The Address column as kt.tsv carries it: "a1; a2" for a stored "a1, a2".
std::string ContractorAddress(const std::string& address, const std::string& a1,
                              const std::string& a2);

}  // namespace kdx
