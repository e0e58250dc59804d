// The schema change of the step of generation 71: the day a cooperating
// person's cooperation ends (aso.data_konc; empty: it goes on), from which
// month on she is no longer settled.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas71(std::vector<StepSchema>& steps) {
  steps.push_back({71, {FileChanges(DbKind::Owner, 56, 72).Add("aso", {"data_konc"})}});
}

}  // namespace schema
