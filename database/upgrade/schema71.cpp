// The schema changes of the step of generation 71:
// - the currency an OSS supply or correction was invoiced in (oss.cy_code;
//   the rows stored before were in euro), and the ECB's own figure each
//   stored reference rate was computed from (ECB.eur, units per euro as
//   published; null for the days downloaded before, completed by the next
//   download of their day);
// - what the sickness-benefit basis reads of a payroll row, the pay split by
//   kind (payroll.urlop_stale, the holiday pay of the contract's fixed pay;
//   payroll.umowa_pm, that pay for the whole month without its absences;
//   payroll.bonus1_rodz .. bonus4_rodz and bonus1_okres .. bonus4_okres, each
//   addition's kind and the last month of the period it is for), and the
//   basis a benefit was computed from, kept with its absence (leave.podstawa)
//   for the next benefit after a short break;
// - the owner's date of death beside the estate mark (Wsl.DATA_SMIERCI;
//   none, unknown, for the owners marked before);
// - the day a cooperating person's cooperation ends (aso.data_konc; empty:
//   it goes on), from which month on she is no longer settled;
// - a bill's certificate of residence and the rate of the double-taxation
//   treaty it applies (contract.cert_rez, contract.rt_umowa; PIT act art. 29
//   ust. 2);
// - whom a care benefit is for (leave.opieka), which sets its yearly limit;
//   an absence stored before counts as the care of a child.
#include "database/upgrade/stepschema.h"

namespace schema {

void AddStepSchemas71(std::vector<StepSchema>& steps) {
  steps.push_back({71,
                   {FileChanges(DbKind::Main).Add("ECB", {"eur"}).Add("Wsl", {"DATA_SMIERCI"}),
                    FileChanges(DbKind::Firm, 71, 72)
                        .Add("oss", {"cy_code"})
                        .Add("payroll", {"urlop_stale", "umowa_pm", "bonus1_rodz", "bonus2_rodz",
                                         "bonus3_rodz", "bonus4_rodz", "bonus1_okres", "bonus2_okres",
                                         "bonus3_okres", "bonus4_okres"})
                        .Add("leave", {"podstawa", "opieka"})
                        .Add("contract", {"cert_rez", "rt_umowa"}),
                    FileChanges(DbKind::Owner, 56, 57).Add("aso", {"data_konc"})}});
}

}  // namespace schema
