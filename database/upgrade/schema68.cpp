// The schema change of the step of generation 68: the reduction of the advance
// by the reducing amount that each payroll row and each contract bill took
// (payroll.pomn_zal, contract.pomn_zal). From 2023 the payer reduces the
// advances of one person's month once (PIT act art. 31b ust. 1, art. 32 ust.
// 3, art. 41 ust. 1), so a later row or bill of the month takes what the
// earlier ones left.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas68(std::vector<StepSchema>& steps) {
  steps.push_back({68,
                   {FileChanges(DbKind::Firm, 68, 69)
                        .Add("payroll", {"pomn_zal"})
                        .Add("contract", {"pomn_zal"})}});
}

}  // namespace schema
