// The schema change of the step of generation 67: the KSeF marker a document
// carries into the JPK_V7 (3) registers when it has no KSeF number
// (Ledger.ksef_ozn: 0 by the kind of the document, 1 OFF, 2 BFK, 3 DI; the
// markers of Schemat_JPK_V7M(3)_v1-0E.xsd).
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas67(std::vector<StepSchema>& steps) {
  steps.push_back({67, {FileChanges(DbKind::Firm, 67, 68).Add("Ledger", {"ksef_ozn"})}});
}

}  // namespace schema
