// The schema changes of the steps of generations 40 to 43: monthly figures of
// income sources, the field staz, the rounding of the deduction proportion,
// the OSS register and the widened acquisition documents.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas40to43(std::vector<StepSchema>& steps) {
  steps.push_back({40, {FileChanges(DbKind::Main).AddSeries("ZrdStat", "Income6_", 1, 12)}});
  steps.push_back(
      {41, {FileChanges(DbKind::Firm, 40, 42).Add("employmt", {"staz"}).Add("payroll", {"staz"})}});
  steps.push_back(
      {42, {FileChanges(DbKind::Firm, 42, 43).Add("WspOdl", {"round_up", "round_down"})}});
  // The old width of the acquisition document is not given; 30 characters.
  // The OSS register as it was made: its currency came with the step of 71.
  steps.push_back({43,
                   {FileChanges(DbKind::Firm, 43, 44)
                        .Create(TableDecl("oss")
                                    .Date("dt")
                                    .Integer("korekta", "0")
                                    .TextE("trg", 2)
                                    .Currency("vat", "0")
                                    .Integer("rate")
                                    .Bool("reduced", kFalse)
                                    .Currency("net", "0")
                                    .Bool("goods", kFalse)
                                    .TextE("src", 2)
                                    .Bool("nipf", kFalse)
                                    .TextE("nip", 20)
                                    .TextE("descr1", 255)
                                    .TextE("descr2", 255)
                                    .TextE("descr3", 255)
                                    .Index("dt", {"dt"}))
                        .Replace(TableDecl("Srodek").TextE("dok_nabycia", 30), true)
                        .Replace(TableDecl("Ulepsz").TextE("dok_nabycia", 30), true)}});
}

}  // namespace schema
