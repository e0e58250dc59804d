#pragma once

#include <string>

#include "exchange/kdx/filecolumns.h"
#include "platform/dao/dao.h"

// The vehicle and fixed-asset files of a firm's folder. Database and file
// errors pass to the caller.

namespace kdx {

// f1.tsv, f1_wzor.tsv, pzd_rozl.tsv.
// The columns of f1.tsv, f1_wzor.tsv, pzd_rozl.tsv, srodek.tsv, ulepsz.tsv,
// WarAmort.tsv and equipmnt.tsv, for their writers and readers.
const FileColumns& TripColumns();
const FileColumns& RouteColumns();
const FileColumns& VehicleSettlementColumns();
const FileColumns& FixedAssetColumns();
const FileColumns& ImprovementColumns();
const FileColumns& DepreciationColumns();
const FileColumns& EquipmentColumns();

void ExportMileage(platform::dao::CdbDatabase& firmDb, const std::string& folder);
// srodek.tsv, ulepsz.tsv, WarAmort.tsv.
void ExportFixedAssets(platform::dao::CdbDatabase& firmDb, const std::string& folder);
// equipmnt.tsv through EquipmentRecord, when the database has the table.
void ExportEquipment(platform::dao::CdbDatabase& firmDb, const std::string& folder);

}  // namespace kdx
