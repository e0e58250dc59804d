// The schema changes of the steps of generations 11 to 15: the documents'
// VAT dates and payments and the purchase-register amounts, the payment list
// made a long binary, the bank accounts of the firm and its invoices, the
// improvements' rate, and the contractors' address joined from its lines.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas11to15(std::vector<StepSchema>& steps) {
  const TableDecl address = TableDecl("Kontrahent").TextE("Address", 56);
  steps.insert(steps.begin(), {15, {FileChanges(DbKind::Main).Add(address),
                                    FileChanges(DbKind::Firm, 15, 16).Add(address)}});
  steps.insert(steps.begin(), {14,
                               {FileChanges(DbKind::Firm, 14, 15)
                                    .Add("Ulepsz", {"percent", "rate"})
                                    .Add("Invoice", {"BankAcct", "nMethod"})
                                    .Create("BankAcct")}});
  // The payment list, a binary of its first shape, becomes a long binary
  // (the later steps read it so) through the working field aux.
  steps.insert(steps.begin(), {13,
                               {FileChanges(DbKind::Firm, 13, 14)
                                    .Add("Ledger", {"pal"})
                                    .Replace(TableDecl("Ledger").Binary("Payments", 156),
                                             TableDecl("Ledger").LongBinary("Payments"), true)}});
  steps.insert(steps.begin(), {12,
                               {FileChanges(DbKind::Firm, 7, 13)
                                    .Add(TableDecl("Ledger")
                                             .Long("InvDate")
                                             .Long("AgeDate")
                                             .Integer("VATZD")
                                             .Binary("Payments", 156)
                                             .Integer("IVA")
                                             .Long("DK"))
                                    .Index("Ledger", "VATZD")
                                    .Index("Ledger", "IVA")
                                    .Index("Ledger", "DK")
                                    .Create("InputVAT")}});
  // A right added to the rights table: data, not schema.
  steps.insert(steps.begin(), {11, {FileChanges(DbKind::Main)}});
}

}  // namespace schema
