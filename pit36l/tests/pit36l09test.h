#pragma once

#include "pit36l/edition9/pit36lreturn.h"
#include "pit36l/flat/flatrate.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l09test {

using pit36ltest::A;

// One business alone: revenue 200 000,00, costs 50 000,00, advances of
// 2 000 zł a month of which December unpaid, losses 1 000, social 15 000
// and health 4 000 from the advances.
inline void FillSample(PIT36L09::PIT36LReturn& r) {
  r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
  r.TaxOfficeCode = "1016";
  r.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
  r.Business.activities = {{"usługi remontowe", "Łódź", "", A("200000"), A("50000")}};
  r.Business.totalRevenue = A("200000");
  r.Business.totalCosts = A("50000");
  flat::AdvanceMonths a = pit36ltest::SampleMonths();
  a.interest[4] = A("12");
  r.Page.TakeMonths(a);
  r.Page.RecalcAllAndAccount();
}

using pit36ltest::Write;
using pit36ltest::Written;

}  // namespace pit36l09test
