#pragma once

// The published payroll figures of 2024 (the minimum wage changing in July),
// stored as the rows of January and July; a failed save ends the benchmark.
#include <cstdlib>

#include "base/dates/month.h"
#include "payroll/records/parms.h"

namespace bench {

inline void StorePayrollParameters2024() {
  for (int month : {1, 7}) {
    ParmsRec r;
    r.koszt_prac = Zloty(250);
    r.koszt_prac2 = Zloty(300);
    r.kwota_wolna = Zloty(300);
    r.rt_koszt_umow = CRatio(2000);
    r.rt_koszt_autor = CRatio(5000);
    r.rt_ee_emeryt = r.rt_er_emeryt = CRatio(976);
    r.rt_ee_rent = CRatio(150);
    r.rt_er_rent = CRatio(650);
    r.rt_chorob = CRatio(245);
    r.rt_wypad = CRatio(167);
    r.rt_zdrow = CRatio(900);
    r.rt_fp = CRatio(245);
    r.rt_fgsp = CRatio(10);
    r.obniz_zdrow = 0;
    r.max_podst_emeryt = Zloty(234720);
    r.min_podst = Zloty(4694, 40);
    r.min_podst_zdrow = Zloty(4242);
    r.zasil_rodzin1 = Zloty(95);
    r.zasil_rodzin2 = Zloty(124);
    r.zasil_rodzin3 = Zloty(135);
    r.zasil_pieleg = Zloty(215, 84);
    r.placa_min = month == 1 ? Zloty(4242) : Zloty(4300);
    r.rt_wynagr_chorob = CRatio(8000);
    r.rt_ryczalt = CRatio(1200);
    r.max_podst_chorob = Zloty(19560);
    r.ppk0_ee = CRatio(200);
    r.ppk0_er = CRatio(150);
    if (!r.SaveForMonth(CMonth(2024, month))) std::exit(1);
  }
}

}  // namespace bench
