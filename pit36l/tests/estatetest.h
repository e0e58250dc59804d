/*
 * Builds the estate returns that the other tests fill, write and compare. SetDeceased enters the
 * person, the tax office and the PIT/B figures but leaves the return's own totals alone, so a
 * caller follows it with TakePitBTotals. FillSample does both and adds a full set of months and
 * marks.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/tests/amounttext.h"
#include "pit36l/estate/estatereturn.h"

namespace estatetest {

using ::A;

inline estate::Family FamilyOf(int year) { return year >= 2021 ? estate::Family::Y2021 : estate::Family::Y2019; }

// The deceased with an own business (revenue and costs through PIT/B).
inline void SetDeceased(estate::EstateReturn& r, const char* revenue = "150000", const char* costs = "40000") {
  r.Persons[0] = {"1234563218", "", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.TaxOfficeCode = "3003";
  r.TaxOfficeName = "Urząd Skarbowy w Gnieźnie";
  r.PitB.ownActivity = true;
  r.PitB.ownRevenueFilled = A(revenue);
  r.PitB.ownCosts = A(costs);
  r.PitB.totalCosts = A(costs);
  // Runs after the filled revenue is set, since it works on that figure.
  r.PitB.ApplyRevenueLimit(CAmount());
}

// A filled return: advances in every month, a deduction, the marks, an
// organisation, interest.
inline void FillSample(estate::EstateReturn& r) {
  using namespace estate::ctl;
  SetDeceased(r);
  for (int m = 0; m < 12; ++m) {
    r.MonthDue[static_cast<std::size_t>(m)] = A("1500");
    r.MonthPaid[static_cast<std::size_t>(m)] = m == 11 ? A("0") : A("1500");
  }
  // The totals are set by hand and must fit the months above: 12 x 1500 due, and 11 x 1500 paid
  // with December at zero.
  r.V(kAdvance) = A("18000");
  r.V(kAdvancesPaid) = A("16500");
  r.Interest[2] = A("12");
  r.Marks[kArt14_1j] = true;
  r.Marks[kQuarterly] = true;
  r.Marks[kArt44_7f] = true;
  r.ExemptionYear = 2018;
  r.SetTyped(kPastLosses, A("2500.50"));
  r.Krs = "0000012345";
  r.OppPurpose = "cel szczegółowy";
  r.OppConsent = true;
  r.OppInfo = "informacja";
  r.TakePitBTotals();
}

}  // namespace estatetest
