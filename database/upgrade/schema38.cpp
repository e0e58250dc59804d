// The schema changes of the restructuring of generation 38 (to 40): the tables
// that take in the legacy record files of the main, owner and firm databases,
// made in the shapes the steps from 40 on find them in.
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

// The named fields of a table as generation 40 has them.
TableDecl FieldsAt40(const DatabaseDecl& at40, const char* table,
                     std::initializer_list<const char*> names) {
  const TableDecl* t = at40.FindTable(table);
  TableDecl fields(table);
  for (const char* name : names) fields.Field(*t->FindField(name));
  return fields;
}

void CreateAt40(FileChanges& changes, const DatabaseDecl& at40,
                std::initializer_list<const char*> tables) {
  for (const char* table : tables) changes.Create(*at40.FindTable(table));
}

}  // namespace

void AddStepSchemas38(std::vector<StepSchema>& steps) {
  const DatabaseDecl main = SchemaBefore(DbKind::Main, 40, steps);
  const DatabaseDecl owner = SchemaBefore(DbKind::Owner, 40, steps);
  const DatabaseDecl firm = SchemaBefore(DbKind::Firm, 40, steps);

  FileChanges mainChanges(DbKind::Main);
  mainChanges.Add(FieldsAt40(main, "Firma", {"data_ppk", "fund_ppk"}));
  mainChanges.Add(FieldsAt40(main, "Kontrahent", {"proc"}));
  CreateAt40(mainChanges, main, {"parms", "waluty", "NBP", "ECB", "obs", "pu"});
  mainChanges.Relate("obs").Relate("pu");

  // An owner database of the old folder has version 19.
  FileChanges ownerChanges(DbKind::Owner, 19, 40);
  CreateAt40(ownerChanges, owner, {"aso", "obs", "pu", "spouse"});
  ownerChanges.Relate("obs").Relate("pu");

  FileChanges firmChanges(DbKind::Firm, 38, 40);
  CreateAt40(firmChanges, firm,
             {"ee", "ee_ini", "employmt", "leave", "benefit", "eeparms", "pit11", "pit40",
              "contract", "payroll", "pit4", "pit4_zal", "pms", "sums2", "payonact"});
  firmChanges.Add(FieldsAt40(firm, "payref", {"ppkmw"}));
  firmChanges.Add(FieldsAt40(firm, "Kontrahent", {"proc"}));
  firmChanges.Add(FieldsAt40(firm, "Item", {"GTU"}));
  firmChanges.Add(FieldsAt40(firm, "Invoice", {"doc_type", "proc"}));
  firmChanges.Add(FieldsAt40(firm, "Ledger", {"xid", "proc", "GTU", "sprz_kor"}));
  // Its markings move into doc_type and proc first.
  firmChanges.Drop(TableDecl("Invoice").Bool("split"));
  for (const char* child : {"ee_ini", "employmt", "leave", "benefit", "eeparms", "pit11", "pit40"})
    firmChanges.Relate(child);

  steps.insert(steps.begin(), {38, {mainChanges, ownerChanges, firmChanges}});
}

}  // namespace schema
