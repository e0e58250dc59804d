// The main database MAIN.MDB: firms, owners, contractors shared by all firms,
// users and rights, income sources, reference data (currencies, exchange rates,
// payroll parameters) and the caches of public look-ups.
#include "database/schema/schemadecl.h"

namespace schema {

namespace {

using FT = FieldType;

// The address block shared by firms and owners.
void AddAddress(TableDecl& t) {
  t.Text("KRAJ", 24).Text("WOJEWODZTWO", 24).Text("POWIAT", 24).Text("GMINA", 24);
  t.Text("MIEJSCOWOSC", 30).Text("ULICA", 30).Text("NR_DOMU", 7).Text("NR_LOKALU", 4);
  t.Text("KOD", 9, true).Text("POCZTA", 30).Text("SKR_POCZTOWA", 5);
  t.Text("TEL", 20).Text("FAX", 12).Text("URZ_NAZWA", 40);
}

TableDecl Firma() {
  TableDecl t("Firma");
  t.Counter("ID").Text("CODE", 10).TextE("NAZWA_PELNA", 255).Text("NAZWA_SKROC", 60);
  t.Text("NIP", 15).Text("REGON", 14);
  AddAddress(t);
  t.Text("REJESTR_ORGAN", 60).Text("REJESTR_NAZWA", 60).Date("REJESTR_DATA").Text("REJESTR_NR", 11);
  t.Text("DZIAL_RODZAJ", 50).Text("DZIAL_MIEJSCE", 30).Date("DATA_ROZPOCZ").Date("DATA_ZAKONCZ");
  t.Text("nr_format", 15).Long("KontHdr_ID").Integer("spare2").Date("spare5").Currency("spare6");
  t.Bool("spare8").Bool("spare9").Bool("CommonNum").Bool("ShipMonthly");
  t.Text("Descr1", 40).Integer("DaysDue");
  t.Text("DocNameFV", 40).Text("DocNameRU", 40).Text("DocNameFK", 40).Text("DocNameRK", 40);
  t.Text("BANK_NR_RACH", 40).Bool("PODATNIK_VAT").Date("DATA_VAT").Bool("KSIEGA");
  t.Bool("print_logo", kFalse).Integer("logo_x").Integer("logo_y").Integer("logo_cx").Integer("logo_cy");
  t.LongBinary("jpg").Long("jpg_cx").Long("jpg_cy").Integer("text_ofs", "0").Bool("print_seller", kTrue);
  t.Date("data_ppk").Integer("fund_ppk");
  t.TextE("nazwa_zus", 60).Byte("podst_dzial", "0").Date("data_zus");
  t.Bool("self_billing").Text("token1", 255).Text("token2", 255).Text("token3", 255).Text("token4", 255);
  t.Bool("demo1", kFalse).Bool("demo2", kFalse).Byte("intvl", "5").Date("dibs", "45292");
  t.Bool("demo2pdf", kFalse);
  t.Primary("ID", {"ID"}).Index("NIP", {"NIP"}).Index("NAZWA_SKROC", {"NAZWA_SKROC"});
  return t;
}

TableDecl Wsl() {
  TableDecl t("Wsl");
  t.Counter("ID").Text("CODE", 5).Text("NAZWISKO", 30).Text("IMIE1", 15).Text("IMIE2", 15);
  t.Text("IMIE_OJCA", 15).Text("IMIE_MATKI", 15).Date("DATA_URODZ").Text("MIEJSC_URODZ", 30);
  t.Text("NIP", 15).Text("PESEL", 11);
  AddAddress(t);
  t.Text("BANK_NR_RACH", 40).Bool("ODPIS_KWOTY_WOLNEJ");
  t.TextE("nazwa_zus", 60).Byte("id_type", "0").TextE("id_nr", 11).TextE("obywatelstwo", 22);
  t.Byte("sw2022").Date("DATA_SMIERCI");
  t.Primary("ID", {"ID"}).Index("NIP", {"NIP"}).Index("NAZWA", {"NAZWISKO", "IMIE1", "IMIE2"});
  return t;
}

TableDecl ZrdStat() {
  TableDecl t("ZrdStat");
  t.Integer("year").Long("Zrd_ID");
  for (const char* p : {"Przych_", "Koszty_", "Income20_", "IncomeX_", "Income1_", "Income2_", "Income3_",
                        "Income10_", "Income6_", "Income7_", "Income8_", "Income9_"})
    t.Series(p, 1, 12, FT::Currency);
  t.Series("pnpz", 1, 12, FT::Currency).Series("knpz", 1, 12, FT::Currency);
  t.Primary("PrimaryKey", {"year", "Zrd_ID"});
  return t;
}

TableDecl Share(const char* name, const char* parentField) {
  TableDecl t(name);
  t.Long(parentField).Long("WSL_ID").Integer("OD_ROK").Byte("OD_MSC").Integer("DO_ROK").Byte("DO_MSC");
  t.Bool("PROCENT").Integer("LICZNIK").Integer("MIANOWNIK");
  t.Index("Index1", {parentField, "WSL_ID", "OD_ROK", "OD_MSC"});
  return t;
}

TableDecl Rights(const char* name, const char* who) {
  TableDecl t(name);
  t.Integer("RIT_CLASS").Integer("RIT_OPTION").Long("RIT_OBJECT").Long(who);
  t.Primary("PrimaryKey", {"RIT_CLASS", "RIT_OPTION", "RIT_OBJECT", who});
  return t;
}

TableDecl Parms() {
  TableDecl t("parms");
  t.Date("from_date").Currency("koszt_prac").Currency("koszt_prac2").Currency("kwota_wolna");
  for (const char* f : {"rt_koszt_umow", "rt_koszt_autor", "rt_platnik", "rt_ee_emeryt", "rt_er_emeryt",
                        "rt_ee_rent", "rt_er_rent", "rt_chorob", "rt_wypad", "rt_zdrow", "rt_zdrow_odl",
                        "rt_fp", "rt_fgsp"})
    t.Integer(f);
  t.Bool("obniz_zdrow");
  for (const char* f : {"max_podst_emeryt", "min_podst", "min_podst_zdrow", "zasil_rodzin1", "zasil_rodzin2",
                        "zasil_rodzin3", "zasil_pieleg", "placa_min"})
    t.Currency(f);
  t.Integer("rt_min_wynagr1").Integer("rt_min_wynagr2").Integer("rt_wynagr_chorob").Byte("zal_round");
  t.Integer("rt_ryczalt").Currency("prog_ryczaltu").Currency("max_podst_chorob");
  t.Integer("ppk0_ee").Integer("ppk0_er").Integer("ppk0_ee_min").Integer("ppk1_ee_max").Integer("ppk1_er_max");
  t.Primary("from_date", {"from_date"});
  return t;
}

// Contractors: the same table in the main database and every firm database.
TableDecl Kontrahent() {
  TableDecl t("Kontrahent");
  t.Counter("ID").TextE("NAZWA", 255).Text("NIP", 15).Text("VATN", 15).Text("REGON", 14);
  t.TextE("Address", 255).Text("ADRES_1", 60).Text("ADRES_2", 60).Text("NR_KONTA", 40);
  t.Text("UWAGI_1", 70).Text("UWAGI_2", 70).Text("Phone", 20).TextE("EMail", 254).Text("Account", 10);
  t.TextE("InvNote", 255).Text("InvSignatory", 30).Integer("InvPriceLevel").Double("InvDiscount");
  t.Long("proc").Text("country", 2);
  t.Primary("PrimaryKey", {"ID"}).Index("NAZWA", {"NAZWA"}).Index("VATN", {"VATN"});
  return t;
}

// Owners' contribution-free periods and individual ZUS settings: in the main
// database for owners, in each owner database for the cooperating persons.
TableDecl Obs() {
  TableDecl t("obs");
  t.Long("parent_id").Date("from_date").Date("thru_date").Text("typ", 3, true).Text("comment", 60, true);
  t.Primary("PrimaryKey", {"parent_id", "from_date"});
  return t;
}

TableDecl Pu() {
  TableDecl t("pu");
  t.Long("parent_id").Date("from_date").Currency("emeryt").Currency("chorob").Currency("zdrow");
  t.Byte("sw").Byte("krotnosc").Bool("no_fp").Bool("no_zdrow");
  t.Primary("PrimaryKey", {"parent_id", "from_date"});
  return t;
}

DatabaseDecl BuildMain() {
  DatabaseDecl d;
  d.kind = DbKind::Main;
  // The main database's mark follows the folder's generation, so that a lost
  // database.ini can be rebuilt from it.
  d.version = 72;
  auto& ts = d.tables;
  ts.push_back(Firma());
  ts.push_back(Wsl());
  ts.push_back(Kontrahent());
  ts.push_back(TableDecl("KontHdr").Counter("ID").Text("nazwa", 40).Primary("PrimaryKey", {"ID"}));
  ts.push_back(TableDecl("KontLin")
                   .Long("hdr_ID").Text("numer", 10).Integer("rodzaj").Text("nazwa", 35).Text("komentarz", 15)
                   .Byte("TaxID")
                   .Primary("PrimaryKey", {"hdr_ID", "numer"}));
  ts.push_back(TableDecl("US")
                   .Counter("ID").Text("Nazwa", 40).Binary("bin1", 205).Binary("bin2", 255)
                   .Primary("Index1", {"ID"}).Index("Index2", {"Nazwa"}));
  ts.push_back(TableDecl("Banki")
                   .TextE("country", 2).TextE("code", 16).Binary("bin", 255)
                   .Primary("PrimaryKey", {"country", "code"}));
  ts.push_back(TableDecl("Zrd")
                   .Counter("ID").Text("nazwa", 30).Text("strNIP", 13).Text("strREGON", 14)
                   .Text("strDzialRodzaj", 50).Text("strDzialMiejsce", 30).Bool("bFirma").Bool("bKsiega")
                   .Date("data_rozpocz").Date("data_zakoncz")
                   .Primary("PrimaryKey", {"ID"}));
  ts.push_back(ZrdStat());
  ts.push_back(Share("WslXFrm", "FRM_ID"));
  ts.push_back(Share("WslXZrd", "ZRD_ID"));
  ts.push_back(TableDecl("suspensi")
                   .Long("zrd_id").Date("from_date").Date("thru_date")
                   .Primary("PrimaryKey", {"zrd_id", "from_date"}));
  ts.push_back(TableDecl("Usr")
                   .Counter("ID").Text("NAME", 10).Text("DESCR", 50).Text("PASSWORD", 64).Long("SARNET")
                   .Primary("PrimaryKey", {"ID"}).Unique("NAME", {"NAME"}));
  ts.push_back(TableDecl("Grp")
                   .Counter("ID").Text("NAME", 10).Text("DESCR", 50)
                   .Primary("PrimaryKey", {"ID"}).Unique("NAME", {"NAME"}));
  ts.push_back(TableDecl("UsrXGrp").Long("USR_ID").Long("GRP_ID").Primary("PrimaryKey", {"USR_ID", "GRP_ID"}));
  ts.push_back(Rights("UsrXRit", "USR_ID"));
  ts.push_back(Rights("GrpXRit", "GRP_ID"));
  ts.push_back(TableDecl("Rit")
                   .Integer("CLASS").Integer("OPTION").Text("DESCR", 80)
                   .Primary("PrimaryKey", {"CLASS", "OPTION"}));
  ts.push_back(Parms());
  ts.push_back(TableDecl("waluty")
                   .TextE("symbol", 3).Text("name", 127).Bool("active")
                   .Primary("symbol", {"symbol"}));
  ts.push_back(TableDecl("NBP")
                   .Date("dt").TextE("symbol", 3).Byte("log10").Long("rate")
                   .Primary("symbol", {"symbol", "dt"}).Index("dt", {"dt", "symbol"}));
  ts.push_back(TableDecl("ECB")
                   .Date("dt").TextE("symbol", 3).Long("rate").Long("eur")
                   .Primary("symbol", {"symbol", "dt"}).Index("dt", {"dt", "symbol"}));
  ts.push_back(Obs());
  ts.push_back(Pu());
  ts.push_back(TableDecl("holidays")
                   .Long("wsl_id").Integer("yr").Byte("mth").Text("code", 4).Bool("no_chorob", kFalse)
                   .Bool("no_FP", kFalse)
                   .Primary("PrimaryKey", {"wsl_id", "yr"}));
  ts.push_back(TableDecl("auth")
                   .Text("id", 11, true).Integer("yr").Currency("income")
                   .Primary("id_yr", {"id", "yr"}));
  ts.push_back(TableDecl("ppuslugi")
                   .Text("NIP", 11, true).Date("dt").Byte("status")
                   .Primary("NIP", {"NIP"}));
  ts.push_back(TableDecl("VIES")
                   .Text("VATN", 15, true).Date("dt").Bool("valid")
                   .Primary("VATN", {"VATN"}));
  ts.push_back(TableDecl("tokens")
                   .Text("NIP", 10).Bool("prod").Text("token", 255).Text("token_no", 36).Byte("roles")
                   .Primary("PrimaryKey", {"NIP", "prod", "token"}));
  ts.push_back(TableDecl("ksefcert")
                   .Text("NIP", 10)
                   .Bool("prod")
                   .Text("ref", 36)
                   .Text("serial", 40)
                   .Date("valid_to")
                   .Memo("cert")
                   .Memo("pkey")
                   .Primary("PrimaryKey", {"NIP", "prod", "ref"}));
  ts.push_back(TableDecl("B2")
                   .Date("DATA").Series("STAWKA_", 1, 4, FT::Currency)
                   .Unique("DATA", {"DATA"}));
  ts.push_back(TableDecl("W2")
                   .Long("WSL_ID").Text("PZD_NR", 8).Text("PZD_MARKA", 15).Integer("PZD_RODZAJ")
                   .Primary("PrimaryKey", {"WSL_ID", "PZD_NR"}));
  ts.push_back(TableDecl("W3_opis").Text("opis", 50).Primary("PrimaryKey", {"opis"}));

  d.relations = {
      {"FirmaWslXFrm", "Firma", "WslXFrm", "ID", "FRM_ID", 0},
      {"suspensi", "Zrd", "suspensi", "ID", "zrd_id", kCascadeBoth},
      {"obs", "Wsl", "obs", "ID", "parent_id", kCascadeBoth},
      {"pu", "Wsl", "pu", "ID", "parent_id", kCascadeBoth},
      {"holidays", "Wsl", "holidays", "ID", "wsl_id", kCascadeBoth},
  };
  // The rights a user holds through his groups, with the group's name.
  d.queries = {
      {"GrpXRitN",
       "SELECT GrpXRit.RIT_CLASS AS RIT_CLASS, GrpXRit.RIT_OPTION AS RIT_OPTION, "
       "GrpXRit.RIT_OBJECT AS RIT_OBJECT, Grp.NAME AS GRP_NAME "
       "FROM (UsrXGrp INNER JOIN GrpXRit ON GrpXRit.GRP_ID = UsrXGrp.GRP_ID) "
       "INNER JOIN Grp ON Grp.ID = UsrXGrp.GRP_ID WHERE UsrXGrp.USR_ID = :usr_id_param"},
      // One owner's vehicles, updatable (a query over W2 alone).
      {"WslCars", "SELECT * FROM W2 WHERE WSL_ID = :x ORDER BY PZD_NR"},
  };
  return d;
}

}  // namespace

// The firm and owner declarations reuse these.
TableDecl KontrahentTable() { return Kontrahent(); }
TableDecl ObsTable() { return Obs(); }
TableDecl PuTable() { return Pu(); }

const DatabaseDecl& MainSchema() {
  static const DatabaseDecl decl = BuildMain();
  return decl;
}

}  // namespace schema
