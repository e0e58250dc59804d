#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vatdeclarations/info/vatuequarter.h"

// Choosing the period of a new VAT-UE: one month from 2017; up to 2016 the
// month or, where the statutory conditions allow it, the quarter.

// The question of the period box ("Wybór okresu VAT-UE") and its default.
struct VatUePeriodQuestion {
  std::string text;
  bool monthlyDefault = true;
};

// The question for the month: the verdict on the quarter and the month
// (MonthIndex, 0 for none) of a monthly VAT-UE already filed in it;
// filedUnknown: that one is a sending whose answer is not known, so it may
// not have been filed.
VatUePeriodQuestion VatUePeriodQuestionFor(int month, int quarterFirst,
                                           const VatUeQuarterVerdict& verdict, int filedMonth,
                                           bool filedUnknown = false);

// The box's answers.
inline constexpr int kPeriodMonthly = 6;
inline constexpr int kPeriodQuarterly = 7;
// Runs the period box: kPeriodMonthly, kPeriodQuarterly or IDCANCEL.
using VatUePeriodAsk = std::function<int(const VatUePeriodQuestion& question)>;

// Everything before the form: the year supported, the question for a firm
// that is neither a VAT payer nor registered for VAT-UE in the month, the
// period (asked up to 2016), a second filing for the period. False when
// nothing is to be made; otherwise first and last month of the period.
bool PlanVatUePeriod(std::int32_t firmId, int year, int month, const VatUePeriodAsk& ask,
                     int& firstMonth, int& lastMonth);

// A monthly VAT-UE of a quarter: its month (MonthIndex, 0 for none), and
// whether it is only a sending whose answer is not known.
struct FiledVatUeMonth {
  int month = 0;
  bool unknown = false;
};
// The first monthly VAT-UE filed in the quarter beginning with quarterFirst
// before the month, else the first whose sending is not known to have been
// filed; none when there is neither (a database failure is shown).
FiledVatUeMonth FiledMonthlyVatUe(std::int32_t firmId, int year, int quarterFirst, int month);
