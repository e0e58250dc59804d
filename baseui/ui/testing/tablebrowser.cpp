#include "baseui/ui/testing/tablebrowser.h"

namespace kalder::testing {

platform::dao::CdbDatabase MakeNumberedTable(platform::dao::CdbDBEngine& engine,
                                             const std::string& path, int count) {
  platform::dao::CdbDatabase db = engine.CreateDatabase(path);
  platform::dao::CdbTableDef td = db.CreateTableDef("Pos");
  td.Fields.Append(td.CreateField("id", platform::dao::dbLong));
  platform::dao::CdbField name = td.CreateField("name", platform::dao::dbText, 40);
  name.SetAllowZeroLength(true);
  td.Fields.Append(name);
  platform::dao::CdbIndex ix = td.CreateIndex("id");
  ix.SetPrimary(true);
  ix.SetUnique(true);
  ix.Fields.Append(ix.CreateField("id"));
  td.Indexes.Append(ix);
  db.TableDefs.Append(td);
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? >= 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO Pos (id, name) SELECT i, 'Pozycja ' || i FROM n",
      0,
      {platform::dao::Variant(std::int32_t{count}), platform::dao::Variant(std::int32_t{count})});
  return db;
}

bool TableBrowser::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  try {
    rs_ = db_.OpenRecordset("Pos", platform::dao::dbOpenTable);
    rs_.SetIndex("id");
  } catch (const platform::dao::CdbException&) {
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

}  // namespace kalder::testing
