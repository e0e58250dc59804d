// The schema change of the step of generation 64: the maternity part of the
// ZUS benefits of a payroll row, kept apart from the other benefits.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas64(std::vector<StepSchema>& steps) {
  steps.push_back({64, {FileChanges(DbKind::Firm, 64, 65).Add("payroll", {"zasilki_macierz"})}});
}

}  // namespace schema
