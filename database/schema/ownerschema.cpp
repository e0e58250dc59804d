// The owner database WSLnnnn.MDB (and its template WSL.MDB): cooperating
// persons with their periods and ZUS settings, spouse data, health
// contributions, vehicle bills and the e-declaration register.
#include "database/schema/schemadecl.h"

namespace schema {

namespace {

using FT = FieldType;

TableDecl Aso() {
  TableDecl t("aso");
  t.Counter("id").TextE("nazwisko", 30).TextE("imie1", 15).TextE("imie2", 15).Date("data_urodz");
  t.TextE("NIP", 15).TextE("PESEL", 11).Text("kod_kraju", 2, true, "\"PL\"").TextE("kraj", 40);
  t.TextE("woj", 36).TextE("powiat", 36).TextE("gmina", 36).TextE("ulica", 65).TextE("nr_domu", 9);
  t.TextE("nr_lokalu", 10).TextE("miejscowosc", 56).TextE("kod_poczt", 8).TextE("poczta", 56);
  t.TextE("skr_poczt", 5).TextE("tel", 12).TextE("fax", 12).TextE("email", 254).TextE("tytul_ub", 6);
  t.Bool("emeryt").Bool("rent").Bool("chorob").Bool("wypad").Date("data_spol").Bool("pref").Memo("notes", true);
  t.Date("data_konc");
  t.Primary("id", {"id"}).Index("name", {"nazwisko", "imie1", "data_urodz"});
  return t;
}

TableDecl Spouse() {
  TableDecl t("spouse");
  t.Integer("from_year").TextE("NIP", 15).TextE("last_name", 30).TextE("first_name", 15).TextE("PESEL", 11);
  t.Date("birth_date").TextE("tax_office", 50).Text("kod_kraju", 2, true, "\"PL\"").TextE("kraj", 40);
  t.TextE("woj", 36).TextE("powiat", 36).TextE("gmina", 36).TextE("miejscowosc", 56).TextE("ulica", 65);
  t.TextE("nr_domu", 9).TextE("nr_lokalu", 10).TextE("kod_poczt", 8).TextE("poczta", 56).TextE("skr_poczt", 5);
  t.Long("spare1").TextE("spare2", 80);
  t.Primary("from_year", {"from_year"});
  return t;
}

// The spare fields both health-contribution tables received together.
void AddHealthSpares(TableDecl& t) {
  t.Series("spare", 1, 4, FT::Currency).Series("spare", 5, 6, FT::Boolean).Series("spare", 7, 8, FT::Long);
}

TableDecl ZdrPpe() {
  TableDecl t("zdr_ppe");
  t.Integer("yr").Bool("prev").Series("active", 1, 12, FT::Boolean);
  t.Series("income", 0, 12, FT::Currency).Series("basis", 0, 12, FT::Currency);
  t.Series("contrib", 0, 12, FT::Currency);
  AddHealthSpares(t);
  t.Currency("a_net").Currency("a_basis").Currency("a_contrib").Bool("sw2022").Currency("due");
  t.Primary("yr", {"yr"});
  return t;
}

TableDecl ZdrPit() {
  TableDecl t("zdr_pit");
  t.Integer("yr").Bool("linear").Series("active", 2, 13, FT::Boolean);
  for (const char* p : {"income", "adj", "soc", "net", "basis", "contrib"}) t.Series(p, 2, 13, FT::Currency);
  t.Bool("linear13");
  AddHealthSpares(t);
  for (const char* f : {"a_income", "a_adj", "a_soc", "a_net", "a_basis", "a_contrib"}) t.Currency(f);
  t.Bool("sw2022");
  t.Primary("yr", {"yr"});
  return t;
}

DatabaseDecl BuildOwner() {
  DatabaseDecl d;
  d.kind = DbKind::Owner;
  d.version = 57;
  AddRegisterTables(d);
  d.tables.push_back(Aso());
  d.tables.push_back(ObsTable());
  d.tables.push_back(PuTable());
  d.tables.push_back(Spouse());
  d.tables.push_back(ZdrPpe());
  d.tables.push_back(ZdrPit());
  d.tables.push_back(TableDecl("W3")
                         .Text("PZD_NR", 8).Date("DATA").Text("NR", 15).Text("OPIS", 50).Currency("WARTOSC")
                         .Index("Index1", {"PZD_NR", "DATA"}));
  d.relations.push_back({"obs", "aso", "obs", "id", "parent_id", kCascadeBoth});
  d.relations.push_back({"pu", "aso", "pu", "id", "parent_id", kCascadeBoth});
  return d;
}

}  // namespace

const DatabaseDecl& OwnerSchema() {
  static const DatabaseDecl decl = BuildOwner();
  return decl;
}

}  // namespace schema
