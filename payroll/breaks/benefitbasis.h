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

struct BenefitBasis {
  std::array<BasisMonthRow, 12> rows{};
  int lastMonth = 0;
  int used = 0;  // months of the period (M)
  PackedDate periodStart = 0;
  CFraction time{1, 1};  // the working time of the period
  CAmount total;
  int count = 0;
  CAmount average, minimum, basis, daily;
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
// new stretch, as a contract does). False, with no amount, when no stretch
// holds a full month (told), when the benefit month has no payroll
// parameters (told), or after a database failure (shown): a basis from part
// of the pay would be paid as if whole.
bool ComputeBenefitBasisFigures(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                                const BenefitBasisOptions& options, BenefitBasis& out);
