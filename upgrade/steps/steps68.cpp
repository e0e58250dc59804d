// The upgrade step of generation 68: each payroll row and contract bill keeps
// the reduction of the advance it took (the schema change is declared in
// database/upgrade/schema68.cpp). The rows and bills there are get what they
// took when they were computed (FillStoredReductions), so the month's later
// items take what is left of it.
#include "payroll/records/monthreduction.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

StepPlan PlanGen68() {
  return {68,
          nullptr,
          {},
          {{schema::DbKind::Firm, kAtOrAboveTarget,
            [](dao::CdbDatabase& db, bool, long) { FillStoredReductions(db); }}}};
}

bool UpgradeGen68(const std::string& folder) { return RunStep(folder, PlanGen68()); }
