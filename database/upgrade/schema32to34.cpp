// The schema changes of the steps of generations 32 and 34: the incomes of
// the years 2010 to 2021 by identifier and the monthly figures of 2010 in the
// main database, and the payment references of the firm files, made anew in
// the shapes the later steps find.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas32to34(std::vector<StepSchema>& steps) {
  const DatabaseDecl firm = SchemaBefore(DbKind::Firm, 35, steps);
  steps.insert(steps.begin(),
               {34, {FileChanges(DbKind::Firm, 31, 35).Create(*firm.FindTable("payref"))}});
  const DatabaseDecl main = SchemaBefore(DbKind::Main, 34, steps);
  steps.insert(steps.begin(), {32,
                               {FileChanges(DbKind::Main)
                                    .Create(*main.FindTable("auth"))
                                    .AddSeries("ZrdStat", "Income10_", 1, 12)}});
}

}  // namespace schema
