// The upgrade step of generation 67: the KSeF marker of a document (the
// schema change is declared in database/upgrade/schema67.cpp). Existing
// documents get 0, the marker their kind gives: what they had before.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen67() { return {67, nullptr, {}, {{schema::DbKind::Firm}}}; }

bool UpgradeGen67(const std::string& folder) { return RunStep(folder, PlanGen67()); }
