#include "tablebrowser.h"

using namespace platform::dao;

CdbDatabase MakeNumberedTable(CdbDBEngine& engine, const std::string& path, int count) {
  CdbDatabase db = engine.CreateDatabase(path);
  CdbTableDef td = db.CreateTableDef("Pos");
  td.Fields.Append(td.CreateField("id", dbLong));
  CdbField name = td.CreateField("name", dbText, 40);
  name.SetAllowZeroLength(true);
  td.Fields.Append(name);
  CdbIndex ix = td.CreateIndex("id");
  ix.SetPrimary(true);
  ix.SetUnique(true);
  ix.Fields.Append(ix.CreateField("id"));
  td.Indexes.Append(ix);
  db.TableDefs.Append(td);
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? >= 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO Pos (id, name) SELECT i, 'Pozycja ' || i FROM n",
      0, {Variant(std::int32_t{count}), Variant(std::int32_t{count})});
  return db;
}

bool TableBrowser::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  try {
    rs_ = db_.OpenRecordset("Pos", dbOpenTable);
    rs_.SetIndex("id");
  } catch (const CdbException&) {
    return false;
  }
  idColumn.AddTo(this, 1, "Id", 40, 1);
  nameColumn.AddTo(this, 2, "Nazwa", 80, 0);
  return true;
}

void TableBrowser::FetchRow() {
  id = rs_.FieldValue("id").lVal();
  std::string text;
  rs_.FieldValue("name").ToText(text);
  name = text;
}

std::string TableBrowser::IdColumn::GetText() const {
  return std::to_string(static_cast<TableBrowser*>(browser)->id);
}

std::string TableBrowser::NameColumn::GetText() const {
  return static_cast<TableBrowser*>(browser)->name;
}
