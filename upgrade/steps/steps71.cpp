// The upgrade step of generation 71: the payroll rows' pay split by kind and
// the basis kept with an absence (the schema changes are declared in
// database/upgrade/schema71.cpp). Nothing stored changes: a row stored before
// knows no split (its fixed pay for a whole month reads 0, not known, and
// every addition is monthly and variable) and no absence has a basis kept.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen71() { return {71, nullptr, {}, {{schema::DbKind::Firm}}}; }

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
