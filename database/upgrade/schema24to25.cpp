// The schema changes of the steps of generations 24 and 25: the answers about
// NIP and VAT numbers kept in the main database (made anew), and the names
// and addresses of contractors, of the firm and of the parties of documents
// and invoices widened to 255 characters (the e-mail address to 254).
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

// The contractors' names, addresses and e-mail addresses, in the main
// database and in every firm file; the name's index made again on the new
// field. The old widths are chosen where no older step made the field.
void WidenContractorNames(FileChanges& changes) {
  changes.Drop(TableDecl("Kontrahent").Index("NAZWA", {"NAZWA"}))
      .Replace(TableDecl("Kontrahent").TextE("NAZWA", 100).TextE("Address", 56).TextE("EMail", 50),
               true, {"aux_name", "aux_addr", "aux_email"})
      .Index("Kontrahent", "NAZWA");
}

}  // namespace

void AddStepSchemas24to25(std::vector<StepSchema>& steps) {
  FileChanges mainChanges(DbKind::Main);
  WidenContractorNames(mainChanges);
  mainChanges.Replace(TableDecl("Firma").TextE("NAZWA_PELNA", 100), true, {"aux_name"});
  FileChanges firmChanges(DbKind::Firm, 23, 26);
  WidenContractorNames(firmChanges);
  firmChanges.Add("Ledger", {"name", "addr"});
  firmChanges.Replace(TableDecl("Invoice")
                          .TextE("Name", 100)
                          .TextE("Address", 100)
                          .TextE("NazwaOdb", 70)
                          .TextE("AdresOdb", 56),
                      true, {"aux1", "aux2", "aux3", "aux4"});
  steps.insert(steps.begin(), {25, {mainChanges, firmChanges}});
  steps.insert(steps.begin(), {24, {FileChanges(DbKind::Main).Create("ppuslugi").Create("VIES")}});
}

}  // namespace schema
