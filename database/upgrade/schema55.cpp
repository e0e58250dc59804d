// The schema changes of the step of generation 55: the dates of income
// sources and the health-contribution flag of the ZUS settings history, which
// takes the place of the cooperating persons' own fields.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas55(std::vector<StepSchema>& steps) {
  steps.push_back({55,
                   {FileChanges(DbKind::Main)
                        .Add("Zrd", {"data_rozpocz", "data_zakoncz"})
                        .Add("pu", {"no_zdrow"}),
                    FileChanges(DbKind::Owner, 55, 56)
                        .Add("pu", {"no_zdrow"})
                        .Drop(TableDecl("aso").Bool("zdrow").Date("data_zdrow"))}});
}

}  // namespace schema
