// The schema changes of the steps of generations 17 to 22: the document's
// comment and contract number, the recipient and exemption fields of
// invoices, the e-declaration register's date ranges and attachments, and
// the invoice and contractor notes in place of the comments; a goods code
// re-created.
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

// The contractors' invoice comments become one note (main database and firm
// files); the comments' widths are chosen.
void JoinContractorComments(FileChanges& changes) {
  changes.Add("Kontrahent", {"InvNote"})
      .Drop(TableDecl("Kontrahent").TextE("InvComment1", 70).TextE("InvComment2", 70));
}

// A register table's month becomes a date range, its symbol and name wider
// (through the working fields aux1 and aux2), and it gets its attachments
// (the rows' values are the step's).
void ConvertEdeclarationTable(FileChanges& changes, const char* reg, const char* appx) {
  changes.Create(appx)
      .Relate((std::string("edek_") + appx).c_str())
      .Drop(TableDecl(reg)
                .Index("month", {"sub", "month", "symbol", "korekta", "id"})
                .Index("symbol", {"sub", "symbol", "month", "korekta", "id"})
                .Integer("month"))
      .Add(reg, {"thru_date", "from_date", "type", "iv", "k"})
      .Replace(TableDecl(reg).Text("symbol", 8).Text("name", 12), true, {"aux1", "aux2"})
      .Index(reg, "period")
      .Index(reg, "symbol");
}

void RegisterDateRanges(FileChanges& changes) {
  ConvertEdeclarationTable(changes, "edeklar", "appx1");
  ConvertEdeclarationTable(changes, "edektest", "appx0");
}

}  // namespace

void AddStepSchemas17to22(std::vector<StepSchema>& steps) {
  FileChanges main22(DbKind::Main);
  JoinContractorComments(main22);
  FileChanges firm22(DbKind::Firm, 22, 23);
  JoinContractorComments(firm22);
  // The goods code re-created (its old shape chosen), its key made again.
  firm22.Drop(TableDecl("Item").Primary("PrimaryKey", {"Code"}))
      .Replace(TableDecl("Item").Text("Code", 20), true)
      .Index("Item", "PrimaryKey");
  firm22.Create("InvNotes")
      .Add("Invoice", {"note1", "note2", "note3", "dok_nab", "reason"})
      .Drop(TableDecl("Invoice")
                .TextE("Comment1", 70)
                .TextE("Comment2", 70)
                .TextE("Comment3", 70)
                .TextE("Comment4", 70));
  steps.insert(steps.begin(), {22, {main22, firm22}});
  steps.insert(steps.begin(), {21, {FileChanges(DbKind::Firm, 21, 22)}});
  steps.insert(steps.begin(), {20,
                               {FileChanges(DbKind::Firm, 20, 21)
                                    .Add(TableDecl("Invoice")
                                             .TextE("NazwaOdb", 70)
                                             .TextE("AdresOdb", 56)
                                             .TextE("Comment3", 70)
                                             .TextE("Comment4", 70)
                                             .Byte("typ_zw", "0")
                                             .TextE("opis_zw", 80))}});
  steps.insert(steps.begin(), {19, {FileChanges(DbKind::Firm, 19, 20).Add("Ledger", {"NrCont"})}});
  FileChanges firm18(DbKind::Firm, 18, 19);
  RegisterDateRanges(firm18);
  FileChanges owner18(DbKind::Owner, 17, 19);
  RegisterDateRanges(owner18);
  steps.insert(steps.begin(), {18, {firm18, owner18}});
  steps.insert(steps.begin(), {17, {FileChanges(DbKind::Firm, 17, 18).Add("Ledger", {"RD"})}});
}

}  // namespace schema
