// The employee tables of the firm database and their relations to `ee`. Every
// text field allows the empty text and has it as its default.
#include "database/schema/schemadecl.h"

namespace schema {

namespace {

TableDecl Ee() {
  TableDecl t("ee");
  t.Counter("id").TextE("nazwisko", 30).TextE("nazwisko_rod", 30);
  t.TextE("imie1", 15).TextE("imie2", 15).TextE("imie_ojca", 15).TextE("imie_matki", 15);
  t.Date("data_urodz").TextE("miejsc_urodz", 30).TextE("NIP", 15).TextE("PESEL", 11).Bool("NIP_as_id", kFalse);
  t.TextE("dow_osob_nr", 9).TextE("dow_osob_wydal", 50).TextE("obywatelstwo", 15).TextE("passport", 11);
  t.TextE("zagr_id", 50).Byte("rodz_zagr_id", "0").TextE("kraj_zagr_id", 2).Bool("male", kFalse);
  t.Text("kod_kraju", 2, true, "\"PL\"");
  t.TextE("kraj", 24).TextE("woj", 24).TextE("powiat", 24).TextE("gmina", 24).TextE("ulica", 30);
  t.TextE("nr_domu", 7).TextE("nr_lokalu", 4).TextE("miejscowosc", 30).TextE("kod_poczt", 6);
  t.TextE("poczta", 30).TextE("skr_poczt", 5).TextE("tel", 12).TextE("fax", 12).TextE("email", 254);
  t.TextE("us", 40).TextE("bank_acct", 40).TextE("grupa", 5).TextE("oddzial_NFZ", 3).TextE("zawod", 7);
  t.TextE("opis_zawodu", 50).TextE("education", 2).TextE("kinship", 2);
  t.Date("last_badanie").Date("last_szkolenie").Date("next_badanie").Date("next_szkolenie");
  t.Memo("notes").Byte("pal_sel", "0").Long("spare1", "0").Date("spare2").Bool("spare3", kFalse);
  t.Currency("spare4", "0").TextE("spare5", 30);
  t.Primary("id", {"id"});
  return t;
}

TableDecl EeIni() {
  TableDecl t("ee_ini");
  t.Long("ee_id").Integer("zero_mth");
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    t.Byte("job_days" + n).Byte("req_days" + n).Currency("salary" + n).Integer("stopa_spol" + n);
    t.Currency("skladki" + n);
  }
  t.Primary("PrimaryKey", {"ee_id"});
  return t;
}

TableDecl EeParms() {
  TableDecl t("eeparms");
  t.Long("ee_id").Date("from_date").TextE("tytul_ub", 6).Byte("odl_koszty", "1").Byte("odl_wolna", "1");
  for (const char* f : {"prog", "dzieci1", "dzieci2", "dzieci3", "pieleg"}) t.Byte(f, "0");
  t.Bool("assoc", kFalse);
  for (const char* f : {"chorob", "uz_emeryt", "uz_rent", "uz_chorob", "uz_wypad", "uz_zdrow", "fp", "fgsp"})
    t.Bool(f, kTrue);
  t.Currency("addend1", "0").Currency("addend2", "0").TextE("addend1_descr", 30).TextE("addend2_descr", 30);
  for (int i = 1; i <= 4; ++i) {
    const std::string b = "bonus" + std::to_string(i);
    t.Currency(b, "0").TextE(b + "_descr", 30).Text(b + "_code", 2, true, "\"21\"");
  }
  t.Bool("n0pit", kFalse).Bool("b17_75", kFalse).Bool("ppk", kFalse);
  t.Integer("ppk0_ee").Integer("ppk1_ee").Integer("ppk1_er");
  t.Bool("not_kl_sr", kFalse).Byte("ulgi", "0").Bool("no_cut", kFalse);
  t.Currency("unions").Integer("unions_rt").Byte("dziel_wolna").Bool("nie_zal");
  t.Primary("PrimaryKey", {"ee_id", "from_date"});
  return t;
}

}  // namespace

void AddEmployeeTables(DatabaseDecl& d) {
  auto& ts = d.tables;
  ts.push_back(Ee());
  ts.push_back(EeIni());
  ts.push_back(TableDecl("employmt")
                   .Long("ee_id").Date("from_date").Date("thru_date").Integer("annex", "0").Bool("indef", kFalse)
                   .Integer("tpn", "1").Long("tpd", "1").Currency("wynagr", "0").Currency("premia", "0")
                   .TextE("pay_code", 2).TextE("stanowisko", 70).Date("date_signed").Bool("staz")
                   .Primary("PrimaryKey", {"ee_id", "from_date", "annex"}));
  ts.push_back(TableDecl("leave")
                   .Long("ee_id").Date("from_date").Date("thru_date").TextE("typ", 3).TextE("kod_choroby", 3)
                   .Integer("pay_rate").Currency("amt", "0").Currency("podstawa", "0").Byte("opieka", "0")
                   .Index("from_date", {"ee_id", "from_date"}));
  ts.push_back(TableDecl("benefit")
                   .Long("ee_id").Date("pay_date").Date("from_date").Date("thru_date").Currency("gross", "0")
                   .Currency("tax", "0").TextE("comment", 60)
                   .Index("pay_date", {"ee_id", "pay_date"}));
  ts.push_back(EeParms());
  ts.push_back(TableDecl("pit11")
                   .Long("ee_id").Integer("yr").Byte("nr").LongBinary("struct").Memo("descr", true)
                   .Primary("PrimaryKey", {"ee_id", "yr", "nr"}));
  ts.push_back(TableDecl("pit40")
                   .Long("ee_id").Integer("yr").LongBinary("struct")
                   .Primary("PrimaryKey", {"ee_id", "yr"}));
  for (const char* child : {"ee_ini", "employmt", "leave", "benefit", "eeparms", "pit11", "pit40"})
    d.relations.push_back({child, "ee", child, "id", "ee_id", kCascadeBoth});
}

}  // namespace schema
