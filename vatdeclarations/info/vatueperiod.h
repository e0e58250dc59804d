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
// (MonthIndex, 0 for none) of a monthly VAT-UE already filed in it.
VatUePeriodQuestion VatUePeriodQuestionFor(int month, int quarterFirst,
                                           const VatUeQuarterVerdict& verdict, int filedMonth);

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

// The month (MonthIndex) of the first monthly VAT-UE filed in the quarter
// beginning with quarterFirst before the month; 0 when none (a database
// failure is shown).
int FiledMonthlyVatUe(std::int32_t firmId, int year, int quarterFirst, int month);
