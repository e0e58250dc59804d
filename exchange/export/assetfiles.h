#pragma once

#include <string>

#include "platform/dao/dao.h"

// The vehicle and fixed-asset files of a firm's folder. Database and file
// errors pass to the caller.

namespace kdx {

// f1.tsv, f1_wzor.tsv, pzd_rozl.tsv.
void ExportMileage(platform::dao::CdbDatabase& firmDb, const std::string& folder);
// srodek.tsv, ulepsz.tsv, WarAmort.tsv.
void ExportFixedAssets(platform::dao::CdbDatabase& firmDb, const std::string& folder);
// equipmnt.tsv through EquipmentRecord, when the database has the table.
void ExportEquipment(platform::dao::CdbDatabase& firmDb, const std::string& folder);

}  // namespace kdx
