// The upgrade step of generation 71 (the schema changes are declared in
// database/upgrade/schema71.cpp):
// - the currency of the OSS entries and the ECB's published figures: the OSS
//   entries stored before were typed in euro and get EUR; the stored ECB days
//   keep their złoty values;
// - the payroll rows' pay split by kind and the basis kept with an absence:
//   nothing stored changes, a row stored before knows no split (its fixed pay
//   for a whole month reads 0, not known, and every addition is monthly and
//   variable) and no absence has a basis kept;
// - the owner's date of death: an owner marked for an estate before keeps no
//   date (unknown) until one is typed;
// - the end of a cooperating person's cooperation: stored persons get none,
//   they cooperate still, as they did;
// - a bill's certificate of residence and its treaty rate: stored bills get
//   no certificate and the rate 0, a non-resident's flat-rate bill stays at
//   the 20 % it was taxed at.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace {

void GiveOssEntriesEuro(platform::dao::CdbDatabase& db, bool, long) {
  db.Execute("UPDATE oss SET cy_code = 'EUR' WHERE cy_code IS NULL OR cy_code = ''");
}

}  // namespace

StepPlan PlanGen71() {
  return {71, nullptr, {}, {{schema::DbKind::Firm, kAtOrAboveTarget, GiveOssEntriesEuro}, {schema::DbKind::Owner}}};
}

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
