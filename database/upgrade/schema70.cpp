// The schema changes of the step of generation 70: the firms' KSeF
// certificates of type Offline with their keys, sealed (ksefcert in the main
// database), and the FA file of an invoice issued in the offline24 mode,
// kept from its printout until it is sent (Invoice.fa_off).
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas70(std::vector<StepSchema>& steps) {
  steps.push_back({70,
                   {FileChanges(DbKind::Main).Create("ksefcert"),
                    FileChanges(DbKind::Firm, 70, 71).Add("Invoice", {"fa_off"})}});
}

}  // namespace schema
