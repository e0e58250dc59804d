// The schema changes of the steps of generations 61 to 63: health-contribution
// figures of income sources and documents, the tax book's own table, and the
// goods, invoice kind and earlier advance invoices.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas61to63(std::vector<StepSchema>& steps) {
  steps.push_back({61,
                   {FileChanges(DbKind::Main)
                        .AddSeries("ZrdStat", "pnpz", 1, 12)
                        .AddSeries("ZrdStat", "knpz", 1, 12),
                    FileChanges(DbKind::Firm, 61, 62)
                        .Add("Ledger", {"np_zdrow"})
                        .Add("sums2", {"przych_z", "koszty_z"})}});
  // The document's number in the tax book (its shape is not given): a Long.
  steps.push_back({62,
                   {FileChanges(DbKind::Firm, 62, 63)
                        .Create("pkpir")
                        .Drop(TableDecl("Ledger").Long("Ks").Text("country", 2))
                        .Add("Ledger", {"kaso_pit"})}});
  steps.push_back({63,
                   {FileChanges(DbKind::Firm, 63, 64)
                        .Add("Item", {"Descr2", "Descr3"})
                        .Add("Invoice", {"typex", "P_15ZK"})
                        .Drop(TableDecl("Invoice").Bool("spare3"))
                        .Index("Invoice", "apply")
                        .Create("prev_adv")
                        .Relate("prev_adv")}});
}

}  // namespace schema
