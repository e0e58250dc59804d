// The upgrade step of generation 25: names and addresses widened to 255
// characters, wholly declared in database/upgrade/schema25.cpp (their values
// are copied through the working fields).
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

bool UpgradeGen25(const std::string& folder) {
  return RunStep(folder, {25, kMainDatabaseText, {}, {{schema::DbKind::Firm, kAboveExpected, {}}}, true});
}
