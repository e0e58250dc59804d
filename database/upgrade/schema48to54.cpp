// The schema changes of the steps of generations 48 to 54: the sale of fixed
// assets, union dues, and the reshaping of the owners' health-contribution
// tables up to the computed total due.
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

using FT = FieldType;

}  // namespace

void AddStepSchemas48to54(std::vector<StepSchema>& steps) {
  steps.push_back({48, {FileChanges(DbKind::Firm, 47, 49).Add("Srodek", {"zbycie"})}});
  steps.push_back({50,
                   {FileChanges(DbKind::Firm, 49, 51)
                        .Add("eeparms", {"unions", "unions_rt", "dziel_wolna", "nie_zal"})
                        .Add("payroll", {"unions", "unions_rt"})}});
  steps.push_back({51,
                   {FileChanges(DbKind::Owner, 48, 52)
                        .AddSeries("zdr_ppe", "spare", 1, 8)
                        .Add("zdr_pit", {"linear13"})
                        .AddSeries("zdr_pit", "spare", 1, 8)}});
  steps.push_back({52, {FileChanges(DbKind::Main).Add("Wsl", {"sw2022"})}});
  steps.push_back({53,
                   {FileChanges(DbKind::Owner, 52, 54)
                        .Drop(TableDecl("zdr_ppe")
                                  .Integer("not_sync", "0")
                                  .Series("paid", 1, 12, FT::Currency, "0"))
                        .Add("zdr_ppe", {"a_net", "a_basis", "a_contrib", "sw2022"})
                        .Drop(TableDecl("zdr_pit")
                                  .Integer("not_sync", "0")
                                  .Series("paid", 2, 13, FT::Currency, "0"))
                        .Add("zdr_pit", {"a_income", "a_adj", "a_soc", "a_net", "a_basis",
                                         "a_contrib", "sw2022"})}});
  steps.push_back({54,
                   {FileChanges(DbKind::Owner, 54, 55)
                        .Drop(TableDecl("zdr_ppe").Currency("last_contrib"))
                        .Add("zdr_ppe", {"due"})}});
}

}  // namespace schema
