// The schema changes of the steps of generations 58 to 60: the bank
// dictionary keyed by country, country fields, KSeF tokens, sending sessions
// and digests, goods fields, the owners' holiday months.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas58to60(std::vector<StepSchema>& steps) {
  // The bank's settlement number, the old key of the dictionary (its shape is
  // not given): eight characters, the primary index NRB.
  steps.push_back({58,
                   {FileChanges(DbKind::Main)
                        .Add("Banki", {"country", "code"})
                        .Drop(TableDecl("Banki").Text("NRB", 8).Primary("NRB", {"NRB"}))
                        .Index("Banki", "PrimaryKey")
                        .Add("Kontrahent", {"country"})
                        .Add("Firma", {"self_billing"})
                        // At the width of their time; the step of 65 widens them.
                        .Add(TableDecl("Firma")
                                 .Text("token1", 64)
                                 .Text("token2", 64)
                                 .Text("token3", 64)
                                 .Text("token4", 64)),
                    FileChanges(DbKind::Firm, 58, 59)
                        .Add("Kontrahent", {"country"})
                        .Add(TableDecl("Ledger").Text("country", 2))
                        .Add("Ledger", {"ref"})
                        .Drop(TableDecl("Invoice").Byte("typ_zw", "0").TextE("opis_zw", 80))
                        .Add("Invoice", {"country", "rola_odb", "ref"})
                        .Add(TableDecl("Invoice").Integer("status"))
                        .Add("Item", {"cy_code", "zw_typ", "zw_basis", "art100", "appx15"})}});
  steps.push_back({59,
                   {FileChanges(DbKind::Main)
                        .Add("Firma", {"demo1", "demo2", "intvl", "dibs"})
                        .Create(TableDecl("tokens")
                                    .Text("NIP", 10)
                                    .Bool("prod")
                                    .Text("token", 64)
                                    .Text("token_no", 36)
                                    .Byte("roles")
                                    .Primary("PrimaryKey", {"NIP", "prod", "token"})),
                    FileChanges(DbKind::Firm, 59, 60)
                        .Drop(TableDecl("Invoice").Integer("status"))
                        .Add("Invoice", {"sesh_no", "full_no", "time_sent", "time_done", "failure"})
                        .Index("Invoice", "sesh")
                        .Create("sesh")}});
  steps.push_back(
      {60,
       {FileChanges(DbKind::Main).Add("Firma", {"demo2pdf"}).Create("holidays").Relate("holidays"),
        FileChanges(DbKind::Firm, 60, 61).Add("Invoice", {"digest"})}});
}

}  // namespace schema
