// The schema changes of the step of generation 71: the currency an OSS
// supply or correction was invoiced in (oss.cy_code; the rows stored before
// were in euro), and the ECB's own figure each stored reference rate was
// computed from (ECB.eur, units per euro as published; null for the days
// downloaded before, completed by the next download of their day).
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas71(std::vector<StepSchema>& steps) {
  steps.push_back({71,
                   {FileChanges(DbKind::Main).Add("ECB", {"eur"}),
                    FileChanges(DbKind::Firm, 71, 72).Add("oss", {"cy_code"})}});
}

}  // namespace schema
