// The upgrade step of generation 37: the periods of suspended activity, a new
// table in the main database and in every firm file (declared in
// database/upgrade/schema37.cpp); no rows are converted.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

bool UpgradeGen37(const std::string& folder) {
  return RunStep(folder, {37, nullptr, {}, {{schema::DbKind::Firm, kAboveExpected, {}}}, true});
}
