// The firm database FRMnnnn.MDB (and its template FRM.MDB): documents and
// their register lines, invoices and goods, fixed assets and vehicles, the
// firm's contractors, and the e-declaration register.
#include "database/schema/schemadecl.h"

namespace schema {

namespace {

using FT = FieldType;

TableDecl Ledger() {
  TableDecl t("Ledger");
  t.Counter("ID").Long("DocDate").Long("DataVAT").Long("ord").Long("RZ").Long("RST").Long("RZB");
  t.Bool("NPR").Binary("bin1", 255).Binary("bin2", 118);
  t.Long("InvDate").Long("AgeDate").Integer("VATZD").Integer("IVA").Long("DK").Byte("pal");
  t.Text("RD", 80, true).TextE("NrCont", 16).Text("name", 255).Text("addr", 255).Long("DP");
  t.Text("xid", 90).Long("proc").Long("GTU").Date("sprz_kor");
  t.Currency("open_amt").Date("cy_date").TextE("cy_code", 3).Long("xrate").Text("ref", 36);
  t.Bool("np_zdrow").Bool("kaso_pit").Text("tin", 50).Byte("ksef_ozn", "0");
  t.Index("Master", {"DocDate", "ord", "ID"}).Primary("ID", {"ID"}).Index("PR", {"NPR", "DataVAT", "ID"});
  t.Index("VATZD", {"VATZD"}, true).Index("IVA", {"IVA"}, true).Index("DK", {"DK"}, true);
  t.Index("DP", {"DP"}, true);
  return t;
}

TableDecl Sums2() {
  TableDecl t("sums2");
  t.Date("dt").Byte("ver", "0");
  for (const char* f :
       {"income030", "income055", "income085", "income170", "income200", "income100", "pz2", "pz6", "pz7",
        "pz8", "pz10", "pz11", "dostawy_art17ust1pkt7lub8", "nabycia_art17ust1pkt7lub8_net",
        "nabycia_art17ust1pkt7lub8_vat", "due_net_1", "due_vat_1", "due_net_2", "due_vat_2", "due_net_3",
        "due_vat_3", "due_net_4", "due_vat_4", "art28b_net", "art28b_vat", "paliwa", "pojazdy", "brut_podst",
        "brut_obniz", "brut_super", "brut_rr", "brut_0k", "brut_np", "brut_zw", "wdt", "net0e", "net0k",
        "art129", "np_nodl", "np_odl", "art100", "net_zw", "net_taxi", "vat_taxi", "net_super", "vat_super",
        "net_obniz", "vat_obniz", "net_podst", "vat_podst", "pv1", "pv3", "pv4", "pv10_1", "pv10_2",
        "pv10alt_1", "pv10alt_2", "pv11_1", "pv11_2", "pv12_1", "pv12_2", "pv12alt_1", "pv12alt_2", "pv13_1",
        "pv13_2", "vat_uregul_1", "vat_uregul_2", "koszty_br"})
    t.Currency(f);
  t.Bool("br", kFalse).Bool("split", kFalse).Series("spare", 1, 7, FT::Currency, "0");
  t.Currency("przych_z").Currency("koszty_z");
  t.Primary("dt", {"dt"});
  return t;
}

TableDecl Invoice() {
  TableDecl t("Invoice");
  t.Counter("ID").TextE("series", 7).Integer("per").Integer("Type").Byte("typex").Long("No");
  t.Text("NoSuffix", 12).Date("DocDate").Date("AgeDate").Date("ShipDate").Bool("ShipMonthly");
  t.Text("NIP", 15).Text("VATN", 15).TextE("Name", 255).TextE("Address", 255).Text("country", 2);
  t.Text("Regon", 14).TextE("NazwaOdb", 255).TextE("AdresOdb", 255).Byte("rola_odb").Text("Signatory", 30);
  t.TextE("note1", 255).TextE("note2", 255).TextE("note3", 255).TextE("dok_nab", 35).TextE("reason", 70);
  t.Integer("PriceLevel").Double("Discount").Bool("TaxByItem").Integer("spare2").Currency("DocAmt");
  t.Integer("Payment").Bool("Paid").Currency("spare1").Long("flags", "0").Byte("doc_type").Long("proc");
  t.TextE("BankAcct", 40).Long("nMethod").Long("ApplyToID").Long("ApplyNo").Text("ApplyNoSuffix", 12);
  t.Date("ApplyDate").Bool("Bal").Long("BalDate").Integer("BlockSize").Byte("CorrCnt").Currency("CorrAmt");
  t.LongBinary("Lin").Currency("P_15ZK").Text("ref", 36).Text("sesh_no", 36).Text("full_no", 30);
  t.Date("time_sent").Date("time_done").Text("failure", 255).Text("digest", 44);
  t.Byte("TypKorekty", "0").Memo("fa_off");
  t.Primary("PrimaryKey", {"ID"}).Unique("TypedNr", {"series", "Type", "per", "No"});
  t.Index("Nr", {"series", "per", "No"}).Index("DateNr", {"series", "DocDate", "No"});
  t.Index("apply", {"ApplyToID"}, true).Index("sesh", {"sesh_no", "full_no"}, true);
  t.Index("Bal2", {"VATN", "Bal", "BalDate"});
  return t;
}

TableDecl Item() {
  TableDecl t("Item");
  t.TextE("Code", 20).Text("Descr", 255, true).Text("Descr2", 255, true).Text("Descr3", 2, true).Text("SWW", 20);
  t.Bool("Goods").Text("Unit", 10).Currency("Price0").Currency("Price1").Currency("Price2");
  t.Currency("BasePrice").Integer("TaxID").Double("Qty").Double("spare2").Double("MinQty").Double("MaxQty");
  t.Text("Account", 10).Integer("spare3").Byte("GTU", "0").TextE("cy_code", 3).Byte("zw_typ");
  t.Text("zw_basis", 127).Bool("art100").Bool("appx15");
  t.Primary("PrimaryKey", {"Code"}).Index("Descr", {"Descr"});
  return t;
}

TableDecl Srodek() {
  TableDecl t("Srodek");
  t.Counter("ID").Long("Lp").Text("okreslenie", 50).Text("KRST", 8).Date("data_nabycia").Date("data_przyj");
  t.TextE("dok_nabycia", 48).Currency("wart_pocz").Currency("grant").Bool("grant_rel").Text("grant_descr", 80);
  t.Currency("prev_odpis").Bool("spare8").Bool("jednoraz").Bool("degres").Date("data_konc");
  t.Currency("wart_zakt_0").Currency("odpisy_zakt_0").Integer("likwid").Date("data_likwid");
  t.Text("opis_likwid", 50).Bool("zbycie", kFalse).Memo("adnotacje", true).Byte("naped", "0");
  t.Primary("PrimaryKey", {"ID"}).Unique("lp", {"Lp"});
  return t;
}

TableDecl VehicleSettlement() {
  TableDecl t("Pzd_rozlicz");
  t.Integer("rok").Text("pzd_nr", 8).Long("wsl_id");
  for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
    t.Series(p, 1, 12, FT::Currency);
  t.Primary("PrimaryKey", {"rok", "pzd_nr"});
  return t;
}

TableDecl Contract() {
  TableDecl t("contract");
  t.Long("ee_id").Integer("doc_mth").Byte("doc_day").Long("number");
  t.Date("bill_date").Date("from_date").Date("thru_date");
  for (const char* f : {"dzielo", "w_zakladzie", "copyright", "art22pkt9ust5", "wyzsza_stawka", "ryczalt"})
    t.Bool(f, kFalse);
  t.Bool("resident", kTrue);
  for (const char* f : {"doc_amt", "bill_amt", "podst_emeryt", "podst_chorob"}) t.Currency(f, "0");
  for (const char* f : {"rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent", "rt_er_rent", "rt_chorob", "rt_wypad",
                        "rt_zdrow", "rt_zdrow_odl", "rt_fp", "rt_fgsp", "rt_cost"})
    t.Integer(f);
  for (const char* f : {"cost", "tax_due", "bonus1", "bonus2"}) t.Currency(f, "0");
  t.TextE("bonus1_descr", 30).TextE("bonus2_descr", 30).Currency("zdrow_potrac", "0").Byte("zal_round", "0");
  t.TextE("tytul_ub", 6).TextE("miejsce", 30).TextE("miejsce_rku", 30);
  t.TextE("subject1", 70).TextE("subject2", 70).TextE("subject3", 70).TextE("nazwisko", 30).TextE("imie", 15);
  t.Integer("rt_ee_ppk").Integer("rt_er_ppk").Currency("ee_ppk").Currency("er_ppk");
  t.Currency("kl_sr", "0").Byte("ulgi", "0").Currency("cut2022", "0");
  t.Currency("pomn_zal", "0");
  t.Bool("cert_rez", kFalse).Integer("rt_umowa", "0");
  t.Index("browse", {"ee_id", "doc_mth", "number"}).Index("bill", {"ee_id", "bill_date"});
  t.Index("pit", {"ryczalt", "bill_date"}).Index("numb", {"doc_mth", "number"});
  return t;
}

TableDecl Payroll() {
  TableDecl t("payroll");
  t.Integer("mth").TextE("PESEL", 11).Bool("basic", kTrue).TextE("nazwisko", 30).TextE("imie", 15);
  t.TextE("grp", 1).TextE("tytul_ub", 6);
  for (const char* f : {"pay_code", "urlopowe_code", "premia_code", "bonus1_code", "bonus2_code",
                        "bonus3_code", "bonus4_code"})
    t.TextE(f, 2);
  t.Integer("tpn", "1").Long("tpd", "1");
  for (const char* f : {"job_days", "req_days", "dni_zwolnien", "dni_do_okresu", "dni_rozliczone",
                        "dni_pozostale", "dni_urlopu"})
    t.Byte(f);
  t.Bool("tax_free", kFalse).Bool("other_src", kFalse).Bool("zus", kFalse);
  for (const char* f :
       {"basic_salary", "urlopowe", "premia_brutto", "bonus1", "bonus2", "bonus3", "bonus4", "poza_zus",
        "sick_pay", "zasilki_zus", "gross", "income", "cost", "tax_base", "tax_due", "zdrow_odl", "zal",
        "obniz_zal", "podwyz_zal", "zwrot", "dodatek1", "dodatek2", "zasil_rodzin", "zasil_pieleg",
        "zdrow_potrac", "payment", "podst_zus_inna", "podst_zus", "podst_emeryt", "podst_zdrow"})
    t.Currency(f);
  for (const char* f : {"rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent", "rt_er_rent", "rt_chorob", "rt_wypad",
                        "rt_fp", "rt_fgsp", "rt_zdrow", "rt_zdrow_odl"})
    t.Integer(f);
  for (const char* f : {"ee_emeryt", "ee_rent", "chorob", "zdrow", "er_emeryt", "er_rent", "wypad", "fp", "fgsp"})
    t.Currency(f);
  for (const char* f : {"bonus1_descr", "bonus2_descr", "bonus3_descr", "bonus4_descr", "poza_zus_descr",
                        "dodatek1_descr", "dodatek2_descr"})
    t.TextE(f, 30);
  t.Byte("dzieci").Byte("pieleg").TextE("oddz_nfz", 3).Long("ee_id").Integer("rt_ee_ppk").Integer("rt_er_ppk");
  t.Currency("ee_ppk").Currency("er_ppk").Currency("dochod0").Currency("dochod1");
  for (const char* f : {"bonus1_ndu", "bonus2_ndu", "bonus3_ndu", "bonus4_ndu"}) t.Bool(f);
  t.Bool("staz").Currency("kl_sr", "0").Byte("ulgi", "0").Currency("cut2022", "0");
  t.Currency("unions")
      .Integer("unions_rt")
      .Currency("zasilki_macierz", "0")
      .Currency("pomn_zal", "0")
      .Currency("urlop_stale", "0")
      .Currency("umowa_pm", "0");
  for (const char* f : {"bonus1_rodz", "bonus2_rodz", "bonus3_rodz", "bonus4_rodz"}) t.Byte(f, "0");
  for (const char* f : {"bonus1_okres", "bonus2_okres", "bonus3_okres", "bonus4_okres"}) t.Integer(f, "0");
  t.Index("main", {"mth", "PESEL", "basic"}).Index("browse", {"mth", "nazwisko", "imie", "PESEL", "basic"});
  return t;
}

TableDecl Pit4() {
  TableDecl t("pit4");
  t.Integer("mth");
  for (const char* f : {"p44", "p45", "p46", "p47", "p48", "pfron", "p50", "bonus"}) t.Currency(f);
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    t.Integer("cnt" + n).Currency("pay" + n).Currency("adv" + n);
  }
  t.TextE("first_name", 15).TextE("last_name", 30).Memo("explanation");
  t.Primary("PrimaryKey", {"mth"});
  return t;
}

DatabaseDecl BuildFirm() {
  DatabaseDecl d;
  d.kind = DbKind::Firm;
  d.version = 72;
  auto& ts = d.tables;
  ts.push_back(Ledger());
  ts.push_back(TableDecl("doc_pay")
                   .Long("doc_id").Date("dt").Integer("ord").Currency("amt").TextE("cy_code", 3)
                   .Long("xrate1").Long("xrate2").Byte("method")
                   .Primary("PrimaryKey", {"doc_id", "dt", "ord"}).Index("dt", {"dt", "doc_id", "ord"}));
  ts.push_back(TableDecl("SR")
                   .Long("RegDate").Long("DocOrd").Long("DocID").Currency("RegAmt").Byte("Mask").Long("RegNum")
                   .Index("Doc", {"DocID", "RegDate"}).Index("Reg", {"RegDate", "DocOrd", "DocID"}));
  ts.push_back(TableDecl("InputVAT")
                   .Long("RegDate").Long("DocID").Currency("PayAmt").Long("RZ").Long("RST").Long("RZB")
                   .Unique("Doc", {"DocID", "RegDate"}).Unique("Reg", {"RegDate", "DocID"}));
  ts.push_back(TableDecl("pkpir")
                   .Date("reg_date").Long("doc_ord").Long("doc_id").Long("reg_no").Currency("reg_amt")
                   .Primary("doc", {"doc_id", "reg_date"}).Unique("reg", {"reg_date", "doc_ord", "doc_id"}));
  ts.push_back(Sums2());
  ts.push_back(TableDecl("pms")
                   .Integer("mth").Bool("closed_hr", kFalse).Bool("closed_doc", kFalse).Bool("not_pv0a", kFalse)
                   .Bool("pv0b", kFalse).Byte("pv2", "0").Currency("pv1ed", "0")
                   .Primary("mth", {"mth"}));
  ts.push_back(TableDecl("payonact")
                   .Byte("way").TextE("VATN", 15).Date("pay_date").Currency("pay_amt").TextE("cy_code", 3)
                   .Byte("method").Long("xrate2")
                   .Index("main", {"way", "VATN", "pay_date"}));
  ts.push_back(TableDecl("DWLkp")
                   .Text("Code", 10).Text("Descr", 255).Text("Unit", 4).Currency("Price").Double("Qty")
                   .Text("Account", 10).Integer("spare")
                   .Primary("PrimaryKey", {"Code"}));
  ts.push_back(TableDecl("Spis")
                   .Integer("rok").Integer("miesiac").Currency("wartosc")
                   .Primary("PrimaryKey", {"rok", "miesiac"}));
  ts.push_back(TableDecl("WspOdl")
                   .Integer("year").Integer("ratio1").Integer("ratio2").Binary("bin1", 245).Binary("bin2", 128)
                   .Bool("round_up", kTrue).Bool("round_down", kTrue)
                   .Primary("Index1", {"year"}));
  {
    TableDecl t("VAT7");
    t.Integer("year").Byte("month");
    for (const char* f : {"poz36", "poz39", "poz40", "poz41", "poz42", "poz43", "poz44", "poz61", "poz62",
                          "poz65", "poz67", "poz68"})
      t.Currency(f);
    t.Text("poz69", 15).Text("poz70", 30).Date("poz71").Text("spare1", 30).Integer("spare2").Integer("spare3");
    t.Currency("spare6").Currency("spare7").Currency("spare8").Bool("spare9").LongBinary("x");
    t.Primary("PrimaryKey", {"year", "month"});
    ts.push_back(std::move(t));
  }
  ts.push_back(TableDecl("oss")
                   .Date("dt").Integer("korekta", "0").TextE("trg", 2).Currency("vat", "0").Integer("rate")
                   .Bool("reduced", kFalse).Currency("net", "0").Bool("goods", kFalse).TextE("src", 2)
                   .Bool("nipf", kFalse).TextE("nip", 20).TextE("descr1", 255).TextE("descr2", 255)
                   .TextE("descr3", 255).Text("cy_code", 3, false, "\"EUR\"")
                   .Index("dt", {"dt"}));
  ts.push_back(Invoice());
  ts.push_back(TableDecl("inv_pay")
                   .Long("inv_id").Date("pay_date").Currency("pay_amt").TextE("cy_code", 3).Long("xrate1")
                   .Long("xrate2").Byte("method")
                   .Index("inv", {"inv_id", "pay_date"}).Index("dt", {"pay_date", "inv_id"}));
  ts.push_back(TableDecl("prev_adv")
                   .Long("inv_id").Integer("ord").Text("full_no", 30).Text("ref", 36).Date("inv_date")
                   .Index("ord", {"inv_id", "ord"}));
  ts.push_back(TableDecl("InvNotes")
                   .TextE("cat", 12).Bool("optional", kTrue).TextE("note1", 255)
                   .Index("note", {"cat", "optional", "note1"}));
  ts.push_back(Item());
  ts.push_back(TableDecl("BankAcct")
                   .Text("cy", 3).Text("account", 40).Text("descr", 80).Bool("default")
                   .Primary("PrimaryKey", {"cy", "account"}));
  ts.push_back(TableDecl("sesh")
                   .Text("sesh_no", 36).Bool("batch").Date("dt").Text("failure", 255).Memo("UPO")
                   .Primary("sesh_no", {"sesh_no"}).Index("dt", {"dt"}, true));
  ts.push_back(KontrahentTable());
  ts.push_back(TableDecl("suspens").Date("from_date").Date("thru_date").Primary("PrimaryKey", {"from_date"}));
  ts.push_back(Srodek());
  ts.push_back(TableDecl("Ulepsz")
                   .Long("STID").Date("data_przyj").Currency("wartosc").Text("opis", 50).TextE("dok_nabycia", 48)
                   .Date("data_nabycia").Bool("percent").Integer("rate")
                   .Index("Index1", {"STID", "data_przyj"}));
  ts.push_back(TableDecl("WarunkiAmort")
                   .Long("STID").Integer("rok").Double("stawka").Double("wsp").Currency("odpis")
                   .Bool("odpis_wylicz").Integer("sezon")
                   .Primary("PrimaryKey", {"STID", "rok"}));
  ts.push_back(TableDecl("Equipment").Long("ord").Binary("bin", 210).Memo("notes").Unique("Index1", {"ord"}));
  ts.push_back(TableDecl("F1")
                   .Date("DATA").Text("PZD_NR", 8).Integer("PZD_RODZAJ").Text("TRASA", 50).Text("CEL", 50)
                   .Long("DYSTANS").Currency("STAWKA").Currency("WARTOSC")
                   .Index("Index1", {"PZD_NR", "DATA"}).Index("DATA", {"DATA", "PZD_NR"}));
  ts.push_back(TableDecl("F1_wzor")
                   .Text("NAZWA", 20).Text("TRASA", 50).Text("CEL", 50).Long("DYSTANS")
                   .Primary("PrimaryKey", {"NAZWA"}));
  ts.push_back(VehicleSettlement());
  AddEmployeeTables(d);
  ts.push_back(Contract());
  ts.push_back(Payroll());
  ts.push_back(TableDecl("payref")
                   .Integer("mr").Date("dw").Bool("mzp", kFalse).Bool("ppkmw")
                   .Primary("mr", {"mr"}));
  ts.push_back(Pit4());
  ts.push_back(TableDecl("pit4_zal").Integer("mth").Date("pay_date").Byte("way").Primary("PrimaryKey", {"mth"}));
  AddRegisterTables(d);

  d.relations.push_back({"doc_pay", "Ledger", "doc_pay", "ID", "doc_id", kCascadeBoth});
  d.relations.push_back({"inv_pay", "Invoice", "inv_pay", "ID", "inv_id", kCascadeBoth});
  d.relations.push_back({"prev_adv", "Invoice", "prev_adv", "ID", "inv_id", kCascadeBoth});
  // The improvements of one asset.
  d.queries.push_back({"Ulepsz_STID", "SELECT * FROM Ulepsz WHERE STID = :STID ORDER BY data_przyj"});
  return d;
}

}  // namespace

const DatabaseDecl& FirmSchema() {
  static const DatabaseDecl decl = BuildFirm();
  return decl;
}

}  // namespace schema
