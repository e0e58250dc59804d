// The schema changes of the step of generation 65: what new files got before
// any step gave it to older ones. A document's whole tax number (Ledger.tin),
// the KSeF tokens at the width of their sealed form (a 64-character token
// seals to 129), and the stored queries the subsystems read.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas65(std::vector<StepSchema>& steps) {
  steps.push_back(
      {65,
       {FileChanges(DbKind::Main)
            .Replace(TableDecl("Firma")
                         .Text("token1", 64)
                         .Text("token2", 64)
                         .Text("token3", 64)
                         .Text("token4", 64),
                     true, {"aux1", "aux2", "aux3", "aux4"})
            // The key holds the token: it goes while the field is re-created.
            .Drop(TableDecl("tokens").Primary("PrimaryKey", {"NIP", "prod", "token"}))
            .Replace(TableDecl("tokens").Text("token", 64), true)
            .Index("tokens", "PrimaryKey")
            .Query("GrpXRitN")
            .Query("WslCars"),
        FileChanges(DbKind::Firm, 65, 66).Add("Ledger", {"tin"}).Query("Ulepsz_STID")}});
}

}  // namespace schema
