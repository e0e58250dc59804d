#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/kdx/exportdriver.h"
#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/recordcolumns.h"
#include "firms/ownerrecord.h"
#include "platform/dao/dao.h"

// The export of one owner: its line of wsl25.tsv (44 columns) and the folder
// p/<ID> with its notes, the tables of its database, its rows of the main
// database and its parameter files, 5 progress steps in all. The writers of
// the newer records register for their step. As with firms, an owner whose
// database fails is left out whole ("Nie wyeksportowano właściciela %s %s
// (NIP %s): %s") in the archive of all databases, and its line is written
// only when its folder is complete.

namespace kdx {

enum class OwnerFile {
  Declarations,  // edek0.tsv, appx0.dat, edek1.tsv, appx1.dat (then 3 steps)
  Bills,         // w3.tsv
  Health,        // zdr_ppe.tsv, zdr_pit.tsv, spouse.tsv
  Cooperating,   // pu.tsv, obs.tsv, aso25.tsv
  MainRows,      // w2.tsv, holidays.tsv (main database)
  Parameters,    // pitparam.tsv, ppeparam.tsv, PIT28.tsv, ppe.tsv, PIT5.tsv, PIT5L.tsv, spit.tsv
  kCount,
};

struct OwnerRun {
  ExportContext& ctx;
  std::int32_t id = 0;
  std::string folder;          // p/<ID> of the export
  std::string settingsFolder;  // the owner's folder of the database folder
  platform::dao::CdbDatabase* db = nullptr;  // the owner's (null for MainRows, Parameters)
  OwnerRecord record;
};

using OwnerFileWriter = std::function<void(OwnerRun&)>;
void RegisterOwnerFile(OwnerFile step, OwnerFileWriter write);
void ClearOwnerFileWriters();

// A line of wsl25.tsv: the owner's record under its key. The PDF password is
// sealed; read, it is opened as the archive's mark says (archiveSealed, set
// before), and pdfUnreadable tells of one sealed under a key this
// workstation lacks (left empty).
struct OwnerListLine {
  std::int32_t id = 0;
  OwnerRecord record;
  bool archiveSealed = true;
  bool pdfUnreadable = false;
};
// The 44 columns of the line: the key (read by the import's own rule), the
// record's, the date of death last (written for an estate only).
const RecordColumns<OwnerListLine>& OwnerLineColumns();

// The line of wsl25.tsv; the PDF password sealed.
TsvLine OwnerLine(std::int32_t id, const OwnerRecord& owner);

// The owner export the driver calls (SetOwnerExport).
void ExportOwner(ExportContext& ctx, std::int32_t id, platform::dao::CdbRecordset& wsl,
                 TsvWriter& owners);

// w3.tsv: the owner's vehicle bills.
const FileColumns& VehicleBillColumns();
void ExportVehicleBills(platform::dao::CdbDatabase& ownerDb, const std::string& folder);
// The columns of w2.tsv (an owner's vehicles) and holidays.tsv (his months
// without contributions; the fifth, no_FP, the designed file lacked): the
// owner's key is the file's folder.
const FileColumns& OwnerVehicleColumns();
const FileColumns& OwnerHolidayColumns();

void ExportOwnerVehicles(platform::dao::CdbDatabase& mainDb, std::int32_t id,
                         const std::string& folder);
void ExportOwnerHolidays(platform::dao::CdbDatabase& mainDb, std::int32_t id,
                         const std::string& folder);

}  // namespace kdx
