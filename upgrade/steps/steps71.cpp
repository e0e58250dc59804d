// The upgrade step of generation 71: the end of a cooperating person's
// cooperation (the schema change is declared in
// database/upgrade/schema71.cpp). Stored persons get none: they cooperate
// still, as they did.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen71() { return {71, nullptr, {}, {{schema::DbKind::Owner}}}; }

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
