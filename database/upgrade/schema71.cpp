// The schema changes of the step of generation 71: a bill's certificate of
// residence and the rate of the double-taxation treaty it applies
// (contract.cert_rez, contract.rt_umowa; PIT act art. 29 ust. 2).
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas71(std::vector<StepSchema>& steps) {
  steps.push_back({71, {FileChanges(DbKind::Firm, 71, 72).Add("contract", {"cert_rez", "rt_umowa"})}});
}

}  // namespace schema
