// The step of generation 30 changes no table: firm files go from version 29
// to 31 with their bad-debt months recomputed.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas30(std::vector<StepSchema>& steps) {
  steps.insert(steps.begin(), {30, {FileChanges(DbKind::Firm, 29, 31)}});
}

}  // namespace schema
