#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/export/tablewriter.h"
#include "exchange/kdx/recordcolumns.h"
#include "ownertax/spouse.h"
#include "platform/dao/dao.h"

// The owner's own tables in the transfer archive: the yearly health
// contributions (zdr_ppe.tsv, zdr_pit.tsv), the spouse by year (spouse.tsv,
// a run of unchanged years once), the cooperating persons (aso25.tsv) and
// the ZUS settings and free periods of the owner and of each of them
// (pu.tsv, obs.tsv).

namespace kdx {

// The columns of zdr_ppe.tsv and zdr_pit.tsv: the year, the months of
// active1 to active12 (zdr_pit: 2 to 13) as bits (the first month bit 0),
// zdr_pit's bit 0 linear and bit 1 when December's differs, then the rest.
const FileColumns& LumpSumHealthColumns();
const FileColumns& ScaleHealthColumns();
// A line of spouse.tsv: the spouse's record from its year on.
struct SpouseLine : SpouseRecord {
  std::int16_t fromYear = 0;
};
const RecordColumns<SpouseLine>& SpouseColumns();

const ExportTableLayout& LumpSumHealthLayout();
const ExportTableLayout& ScaleHealthLayout();
void ExportSpouses(platform::dao::CdbDatabase& ownerDb, const std::string& folder);

// The columns of pu.tsv and obs.tsv (the person's key first, empty for the
// owner's rows) and of aso25.tsv (the person's key first, the end of a
// cooperation last, which the designed file lacked: written only where
// there is one, as the writer drops empty fields at the end).
const FileColumns& ZusSettingsColumns();
const FileColumns& ZusFreePeriodColumns();
const FileColumns& CooperatingPersonColumns();

// The rows of table (pu or obs) of the person into file, the person's ID
// first when writeId (else that column empty); whether a row was written.
bool WriteZusRows(platform::dao::CdbDatabase& db, const std::string& table, const FileColumns& columns,
                  std::int32_t personId, bool writeId, LazyTsvFile& file);
// pu.tsv and obs.tsv (the owner's rows from the main database, then each
// person's) and aso25.tsv.
void ExportCooperatingPersons(platform::dao::CdbDatabase& mainDb,
                              platform::dao::CdbDatabase& ownerDb, std::int32_t ownerId,
                              const std::string& folder);

}  // namespace kdx
