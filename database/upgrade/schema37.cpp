// The schema changes of the step of generation 37: the periods of suspended
// activity of income sources (main database) and of the firm (firm files),
// made in the shapes the later steps find them in.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas37(std::vector<StepSchema>& steps) {
  const DatabaseDecl main = SchemaBefore(DbKind::Main, 38, steps);
  const DatabaseDecl firm = SchemaBefore(DbKind::Firm, 38, steps);
  FileChanges mainChanges(DbKind::Main);
  mainChanges.Create(*main.FindTable("suspensi")).Relate("suspensi");
  FileChanges firmChanges(DbKind::Firm, 37, 38);
  firmChanges.Create(*firm.FindTable("suspens"));
  steps.insert(steps.begin(), {37, {mainChanges, firmChanges}});
}

}  // namespace schema
