// The upgrade step of generation 70: the KSeF offline certificates and the
// file of an invoice issued offline (the schema changes are declared in
// database/upgrade/schema70.cpp). Nothing stored changes: no firm has a
// certificate yet and no invoice was issued offline.
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

StepPlan PlanGen70() { return {70, nullptr, {}, {{schema::DbKind::Firm}}}; }

bool UpgradeGen70(const std::string& folder) { return RunStep(folder, PlanGen70()); }
