// The schema changes of the step of generation 27: the firm's print settings
// (logo and seller) in the main database, and in the firm files the invoice
// numbering by series and period in place of the year.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas27(std::vector<StepSchema>& steps) {
  FileChanges mainChanges(DbKind::Main);
  mainChanges.Add("Firma", {"print_logo", "logo_x", "logo_y", "logo_cx", "logo_cy", "jpg", "jpg_cx",
                            "jpg_cy", "text_ofs", "print_seller"});
  FileChanges firmChanges(DbKind::Firm, 26, 29);
  firmChanges.Add("Invoice", {"flags", "series", "per"});
  // The numbering by year, in the shapes chosen for it (nothing kept the
  // numbers unique then).
  firmChanges.Drop(TableDecl("Invoice")
                       .Integer("Year")
                       .Index("Bal", {"Bal", "BalDate"})
                       .Index("DateAndNo", {"DocDate", "No"})
                       .Index("No", {"Year", "No"})
                       .Index("TypedNo", {"Type", "Year", "No"}));
  firmChanges.Index("Invoice", "DateNr").Index("Invoice", "Nr").Index("Invoice", "TypedNr");
  steps.insert(steps.begin(), {27, {mainChanges, firmChanges}});
}

}  // namespace schema
