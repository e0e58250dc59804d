// The upgrade step of generation 64: each payroll row's ZUS benefits get
// their maternity part apart (the schema change is declared in
// database/upgrade/schema64.cpp).
#include "database/fields/fieldhelpers.h"
#include "payroll/records/leave.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

// The maternity part of a stored row's benefits is what the absences of its
// list month name as maternity benefits, never more than its benefits: the
// reading the employer's PIT-11 made of such rows so far. By the month's days
// alone, as the lists that stored these rows paid them: the absence's days
// after the employment ended were in their benefits, and are in their part.
void SplitMaternityBenefits(dao::CdbDatabase& db) {
  dao::CdbRecordset rows = db.OpenRecordset("payroll", dao::dbOpenTable);
  for (rows.MoveFirst(); !rows.GetEOF(); rows.MoveNext()) {
    CAmount benefits;
    GetAmountField(rows, "zasilki_zus", benefits);
    if (!(CAmount() < benefits)) continue;
    std::int16_t month = 0;
    std::int32_t employee = 0;
    ReadFieldShort(rows, "mth", &month);
    ReadFieldAsLong(rows, "ee_id", &employee);
    if (employee == 0) continue;
    CAmount maternity = MaternityOfMonthAsEarlierVersions(db, employee, static_cast<std::uint16_t>(month));
    if (benefits < maternity) maternity = benefits;
    if (!(CAmount() < maternity)) continue;
    rows.Edit();
    WriteFieldAmount(rows, "zasilki_macierz", &maternity);
    rows.Update();
  }
}

}  // namespace

StepPlan PlanGen64() {
  return {64,
          nullptr,
          {},
          {{schema::DbKind::Firm, kAtOrAboveTarget,
            [](dao::CdbDatabase& db, bool, long) { SplitMaternityBenefits(db); }}}};
}

bool UpgradeGen64(const std::string& folder) { return RunStep(folder, PlanGen64()); }
