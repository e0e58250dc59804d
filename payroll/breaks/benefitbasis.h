#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"

// How the basis is computed (dialog 921 "Jak wyliczać zasiłek").
struct BenefitBasisOptions {
  int months = 12;        // 12 or 6
  int lastMonth = 0;      // year * 12 + month - 1
  bool contracts = false;  // "Uwzględnić umowy zlecenia"
};

// One month of the computation; row 0 is the last month.
struct BasisMonthRow {
  int jobDays = 0, reqDays = 0;
  CRatio rate;  // the employee's social-insurance rate (shown only)
  CAmount gross, net, toAverage, contractGross, contractNet, sum;
};

// Where the basis came from: the average of the months, the contract's pay
// for a whole month (no month with pay to average), or the minimum as the
// floor of either.
enum class BasisSource { kAverage, kContract, kMinimum };

struct BenefitBasis {
  std::array<BasisMonthRow, 12> rows{};
  int lastMonth = 0;
  int used = 0;  // months of the period (M)
  PackedDate periodStart = 0;
  CFraction time{1, 1};  // the working time of the period
  CAmount total;
  int count = 0;
  CAmount average, minimum, basis, daily;
  // The contract in force in the benefit month, for a whole month: pay and
  // bonus, and that less the employee's social contributions (set when the
  // contract gave the basis or the floor replaced it).
  CAmount contractGross, contractNet;
  bool contractTaken = false;
  BasisSource source = BasisSource::kAverage;
};

// The person whose basis is computed.
struct BenefitPerson {
  std::int32_t id = 0;
  std::string pesel;
  std::string firstName, surname;  // for the report
};

// "Do wyliczenia brak w pełni przepracowanych miesięcy ze stałym wymiarem
// czasu pracy"
extern const char* const kNoFullMonthsMessage;

// The daily basis of a sickness benefit of the benefit month (Qt-free: the
// dialog asks the options). The period of employment is the last stretch of
// the same working time reaching the end of the last month, every record up
// to it taken into account (an annex that changes the working time starts a
// new stretch, as a contract does). When no month of the period has pay to
// average (a new employee, or no lists before this month), the basis is the
// pay the contract in force in the benefit month gives for a whole month,
// less the employee's social contributions. The minimum is the floor of
// either. False, with no amount, when no stretch holds a full month and no
// contract is in force in the benefit month (told), when the benefit month
// has no payroll parameters (told), or after a database failure (shown): a
// basis from part of the pay would be paid as if whole.
bool ComputeBenefitBasisFigures(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                                const BenefitBasisOptions& options, BenefitBasis& out);

// The amount of a benefit or sick pay: the daily basis times the rate,
// rounded to the grosz, times the days.
CAmount BenefitAmount(const CAmount& dailyBasis, const CRatio& rate, int days);

// What the leave dialog tells when the basis is not the average of the
// months (empty then).
std::string BasisSourceNote(const BenefitBasis& basis);
