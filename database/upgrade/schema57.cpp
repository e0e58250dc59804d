// The schema changes of the step of generation 57: active currencies, and the
// packed payment lists of documents and invoices and the payments on account
// turned into tables of payment rows with currencies and rates.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas57(std::vector<StepSchema>& steps) {
  // The shapes of the lists and of the old table of payments on account are
  // not given; these hold what the conversion reads.
  steps.push_back({57,
                   {FileChanges(DbKind::Main).Add("waluty", {"active"}),
                    FileChanges(DbKind::Firm, 51, 58)
                        .Create("doc_pay")
                        .Relate("doc_pay")
                        .Add("Ledger", {"open_amt", "cy_date", "cy_code", "xrate"})
                        .Drop(TableDecl("Ledger").LongBinary("Payments"))
                        .Create("inv_pay")
                        .Relate("inv_pay")
                        .Drop(TableDecl("Invoice").LongBinary("Receipts"))
                        .DropTable(TableDecl("OnAccount")
                                       .Date("PayDate")
                                       .Currency("PayAmt")
                                       .TextE("VATN", 15)
                                       .TextE("NIP", 20))
                        .Add("payonact", {"xrate2"})
                        .Drop(TableDecl("payonact").Long("cy_rate").Byte("cy_dec").Bool("ECB"))}});
}

}  // namespace schema
