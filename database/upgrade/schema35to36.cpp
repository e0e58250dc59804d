// The schema changes of the steps of generations 35 and 36: the split-payment
// mark of invoices and the bad-debt date of the seller's documents.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas35to36(std::vector<StepSchema>& steps) {
  steps.insert(steps.begin(),
               {36, {FileChanges(DbKind::Firm, 36, 37).Add("Ledger", {"DP"}).Index("Ledger", "DP")}});
  // The restructuring drops it again.
  steps.insert(steps.begin(),
               {35, {FileChanges(DbKind::Firm, 35, 36).Add(TableDecl("Invoice").Bool("split", kFalse))}});
}

}  // namespace schema
