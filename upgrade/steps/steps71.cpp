// The upgrade step of generation 71: a bill's certificate of residence and
// its treaty rate (the schema changes are declared in
// database/upgrade/schema71.cpp). Stored bills get no certificate and the
// rate 0: a non-resident's flat-rate bill stays at the 20 % it was taxed at.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen71() { return {71, nullptr, {}, {{schema::DbKind::Firm}}}; }

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
