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
  steps.push_back({43,
                   {FileChanges(DbKind::Firm, 43, 44)
                        .Create("oss")
                        .Replace(TableDecl("Srodek").TextE("dok_nabycia", 30), true)
                        .Replace(TableDecl("Ulepsz").TextE("dok_nabycia", 30), true)}});
}

}  // namespace schema
