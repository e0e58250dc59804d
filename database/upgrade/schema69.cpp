// The schema change of the step of generation 69: the period a correction
// invoice is booked in (Invoice.TypKorekty, as the FA schema's TypKorekty: 1
// the corrected invoice's, for a raising correction whose cause existed at
// the sale, art. 29a ust. 17 of the VAT act; 2 its own; 0 stored before).
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas69(std::vector<StepSchema>& steps) {
  steps.push_back({69, {FileChanges(DbKind::Firm, 69, 70).Add("Invoice", {"TypKorekty"})}});
}

}  // namespace schema
