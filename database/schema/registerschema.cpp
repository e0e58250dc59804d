// The e-declaration register of the firm and owner databases: the production
// register `edeklar` and the test register `edektest`, each with its table of
// last views and its attachment table.
#include "database/schema/schemadecl.h"

namespace schema {

namespace {

TableDecl RegisterTable(const std::string& name) {
  TableDecl t(name);
  t.Counter("id").Text("sub", 8, true).Date("time_chgd").Byte("korekta").Integer("status").Date("time_sent");
  // The conversions and the register write these texts empty when a part is
  // absent, so they take the empty text.
  t.Text("ref", 32, true).Byte("auth").Bool("complete").Long("date_filled").Text("first_name", 15, true);
  t.Text("last_name", 30, true).Text("phone", 12, true).Text("US", 40, true).Text("kraj1", 24, true);
  t.Text("kraj2", 24, true);
  t.Memo("doc").Memo("info").Memo("UPO").Memo("note").Long("chgd_by").Long("spare");
  t.Long("thru_date").Long("from_date").Byte("type").Binary("iv", 128).Binary("k", 128);
  t.Text("symbol", 12).Text("name", 16);
  t.Primary("id", {"id"}).Index("change", {"sub", "time_chgd"});
  t.Index("period", {"sub", "thru_date", "symbol", "korekta", "id"});
  t.Index("symbol", {"sub", "symbol", "thru_date", "korekta", "id"});
  t.Index("status", {"sub", "status", "id"});
  return t;
}

TableDecl SeenTable(const std::string& name) {
  TableDecl t(name);
  t.Long("user_id").Text("sub", 8, true).Date("last_seen");
  t.Primary("PrimaryKey", {"user_id", "sub"});
  return t;
}

TableDecl AttachmentTable(const std::string& name) {
  TableDecl t(name);
  t.Long("edek_id").Text("name", 128, true).LongBinary("blob");
  t.Primary("PrimaryKey", {"edek_id", "name"});
  return t;
}

}  // namespace

void AddRegisterTables(DatabaseDecl& d) {
  for (const auto& [reg, appx] : {std::pair{"edeklar", "appx1"}, std::pair{"edektest", "appx0"}}) {
    d.tables.push_back(RegisterTable(reg));
    d.tables.push_back(SeenTable(std::string(reg) + "i"));
    d.tables.push_back(AttachmentTable(appx));
    d.relations.push_back({std::string("edek_") + appx, reg, appx, "id", "edek_id", kCascadeBoth});
  }
}

}  // namespace schema
