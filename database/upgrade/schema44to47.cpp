// The schema changes of the steps of generations 44 to 47: income-source
// figures, payroll and contract fields, the owners' health-contribution tables
// and the ZUS data of firms and owners.
#include "database/upgrade/stepschema.h"

namespace schema {

namespace {

using FT = FieldType;

// The health contributions of the linear tax as generation 44 made them.
TableDecl ZdrPpeAt44() {
  TableDecl t("zdr_ppe");
  t.Integer("yr").Bool("prev").Series("active", 1, 12, FT::Boolean);
  for (const char* p : {"income", "basis", "contrib"}) t.Series(p, 0, 12, FT::Currency);
  t.Currency("last_contrib").Integer("not_sync", "0").Series("paid", 1, 12, FT::Currency, "0");
  t.Primary("yr", {"yr"});
  return t;
}

// The health contributions of the tax scale as generation 47 made them.
TableDecl ZdrPitAt47() {
  TableDecl t("zdr_pit");
  t.Integer("yr").Bool("linear").Series("active", 2, 13, FT::Boolean);
  for (const char* p : {"income", "adj", "soc", "net", "basis", "contrib"})
    t.Series(p, 2, 13, FT::Currency);
  t.Integer("not_sync", "0").Series("paid", 2, 13, FT::Currency, "0");
  t.Primary("yr", {"yr"});
  return t;
}

}  // namespace

void AddStepSchemas44to47(std::vector<StepSchema>& steps) {
  steps.push_back({44,
                   {FileChanges(DbKind::Main)
                        .AddSeries("ZrdStat", "Income7_", 1, 12)
                        .AddSeries("ZrdStat", "Income8_", 1, 12)
                        .AddSeries("ZrdStat", "Income9_", 1, 12),
                    FileChanges(DbKind::Firm, 44, 45)
                        .Add("eeparms", {"not_kl_sr", "ulgi"})
                        .Add("payroll", {"kl_sr", "ulgi"}),
                    FileChanges(DbKind::Owner, 40, 45).Create(ZdrPpeAt44())}});
  steps.push_back(
      {45,
       {FileChanges(DbKind::Firm, 45, 46).Add("eeparms", {"no_cut"}).Add("payroll", {"cut2022"})}});
  steps.push_back(
      {46, {FileChanges(DbKind::Firm, 46, 47).Add("contract", {"kl_sr", "ulgi", "cut2022"})}});
  // The postal code held a town's name too before (the width is not given:
  // 30 characters); it is re-created nine wide allowing the empty text.
  steps.push_back({47,
                   {FileChanges(DbKind::Main)
                        .Replace(TableDecl("Firma").Text("KOD", 30), false)
                        .Add("Firma", {"nazwa_zus", "podst_dzial", "data_zus"})
                        .Replace(TableDecl("Wsl").Text("KOD", 30), false)
                        .Add("Wsl", {"nazwa_zus", "id_type", "id_nr", "obywatelstwo"}),
                    FileChanges(DbKind::Owner, 45, 48).Create(ZdrPitAt47())}});
}

}  // namespace schema
