// The upgrade step of generation 69: the period a correction invoice is
// booked in (the schema change is declared in
// database/upgrade/schema69.cpp). Stored corrections get 0, booked when
// issued, as they were.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen69() { return {69, nullptr, {}, {{schema::DbKind::Firm}}}; }

bool UpgradeGen69(const std::string& folder) { return RunStep(folder, PlanGen69()); }
