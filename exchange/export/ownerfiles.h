#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/export/tablewriter.h"
#include "platform/dao/dao.h"

// The owner's own tables in the transfer archive: the yearly health
// contributions (zdr_ppe.tsv, zdr_pit.tsv), the spouse by year (spouse.tsv,
// a run of unchanged years once), the cooperating persons (aso25.tsv) and
// the ZUS settings and free periods of the owner and of each of them
// (pu.tsv, obs.tsv).

namespace kdx {

const ExportTableLayout& LumpSumHealthLayout();
const ExportTableLayout& ScaleHealthLayout();
void ExportSpouses(platform::dao::CdbDatabase& ownerDb, const std::string& folder);

// The columns of pu.tsv and obs.tsv after the person's ID, and of aso25.tsv.
const std::vector<ExportColumn>& ZusSettingsColumns();
const std::vector<ExportColumn>& ZusFreePeriodColumns();
const std::vector<ExportColumn>& CooperatingPersonColumns();

// The rows of table (pu or obs) of the person into file, the person's ID
// first when writeId (else that column empty); whether a row was written.
bool WriteZusRows(platform::dao::CdbDatabase& db, const std::string& table,
                  const std::vector<ExportColumn>& columns, std::int32_t personId, bool writeId,
                  LazyTsvFile& file);
// pu.tsv and obs.tsv (the owner's rows from the main database, then each
// person's) and aso25.tsv.
void ExportCooperatingPersons(platform::dao::CdbDatabase& mainDb,
                              platform::dao::CdbDatabase& ownerDb, std::int32_t ownerId,
                              const std::string& folder);

}  // namespace kdx
