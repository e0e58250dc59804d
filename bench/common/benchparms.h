#pragma once

// The published payroll figures of 2024 (the minimum wage changing in July),
// stored as the rows of January and July; a failed save ends the benchmark.
#include <cstdlib>

#include "base/dates/month.h"
#include "payroll/records/parms.h"

namespace bench {

inline void StorePayrollParameters2024() {
  auto zl = [](int whole, int grosz = 0) { return CAmount::FromParts(whole, grosz * 100); };
  for (int month : {1, 7}) {
    ParmsRec r;
    r.koszt_prac = zl(250);
    r.koszt_prac2 = zl(300);
    r.kwota_wolna = zl(300);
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
    r.max_podst_emeryt = zl(234720);
    r.min_podst = zl(4694, 40);
    r.min_podst_zdrow = zl(4242);
    r.zasil_rodzin1 = zl(95);
    r.zasil_rodzin2 = zl(124);
    r.zasil_rodzin3 = zl(135);
    r.zasil_pieleg = zl(215, 84);
    r.placa_min = month == 1 ? zl(4242) : zl(4300);
    r.rt_wynagr_chorob = CRatio(8000);
    r.rt_ryczalt = CRatio(1200);
    r.max_podst_chorob = zl(19560);
    r.ppk0_ee = CRatio(200);
    r.ppk0_er = CRatio(150);
    if (!r.SaveForMonth(CMonth(2024, month))) std::exit(1);
  }
}

}  // namespace bench
