// The schema changes of the steps of generations 32 and 34: the payment
// references of the firm files, made anew in the shape the later steps find.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas32to34(std::vector<StepSchema>& steps) {
  const DatabaseDecl firm = SchemaBefore(DbKind::Firm, 35, steps);
  steps.insert(steps.begin(),
               {34, {FileChanges(DbKind::Firm, 31, 35).Create(*firm.FindTable("payref"))}});
}

}  // namespace schema
