// The upgrade steps of generations 24 and 25: two tables of the main database
// made anew, then names and addresses widened to 255 characters (their values
// copied through the working fields); wholly declared in
// database/upgrade/schema24to25.cpp.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

bool UpgradeGen25(const std::string& folder) {
  return RunStep(folder, {25, kMainDatabaseText, {}, {{schema::DbKind::Firm, kAboveExpected, {}}}, true});
}

bool UpgradeGen24(const std::string& folder) { return RunMainStep(folder, 24); }
