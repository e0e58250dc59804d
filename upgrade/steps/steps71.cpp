// The upgrade step of generation 71: the currency of the OSS entries and
// the ECB's published figures (the schema changes are declared in
// database/upgrade/schema71.cpp). The OSS entries stored before were typed
// in euro and get EUR; the stored ECB days keep their złoty values.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace {

void GiveOssEntriesEuro(platform::dao::CdbDatabase& db, bool, long) {
  db.Execute("UPDATE oss SET cy_code = 'EUR' WHERE cy_code IS NULL OR cy_code = ''");
}

}  // namespace

StepPlan PlanGen71() {
  return {71, nullptr, {}, {{schema::DbKind::Firm, kAtOrAboveTarget, GiveOssEntriesEuro}}};
}

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
