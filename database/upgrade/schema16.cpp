// The schema changes of the step of generation 16: the e-declaration
// register and its table of last views made anew in firm and owner files
// (the month layout the step of 18 finds), and the grant and the earlier
// write-offs of fixed assets.
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

// A register table and its table of last views, made anew.
void CreateEdeclarationTable(FileChanges& changes, const DatabaseDecl& before, const std::string& table) {
  changes.Create(*before.FindTable(table)).Create(*before.FindTable(table + "i"));
}

void MakeRegisters(FileChanges& changes, const DatabaseDecl& before) {
  for (const char* table : {"edeklar", "edektest"}) CreateEdeclarationTable(changes, before, table);
}

}  // namespace

void AddStepSchemas16(std::vector<StepSchema>& steps) {
  FileChanges firm(DbKind::Firm, 16, 17);
  firm.Add("Srodek", {"prev_odpis", "grant_descr", "grant_rel", "grant"});
  MakeRegisters(firm, SchemaBefore(DbKind::Firm, 17, steps));
  // Owner files had no version mark before.
  FileChanges owner(DbKind::Owner, 0, 17);
  MakeRegisters(owner, SchemaBefore(DbKind::Owner, 17, steps));
  steps.insert(steps.begin(), {16, {firm, owner}});
}

}  // namespace schema
