#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "payroll/records/leave.h"

// How the basis is computed (dialog 921 "Jak wyliczać zasiłek").
struct BenefitBasisOptions {
  int months = 12;        // 12 or 6
  int lastMonth = 0;      // year * 12 + month - 1
  bool contracts = false;  // "Uwzględnić umowy zlecenia"
  // The first day of the illness (0: the benefit month as a whole).
  PackedDate illnessStart = 0;
};

// One month of the computation; row 0 is the last month.
struct BasisMonthRow {
  int jobDays = 0, reqDays = 0;
  CRatio rate;  // the employee's social-insurance rate (shown only)
  CAmount gross, net, toAverage, contractGross, contractNet, sum;
};

// Where the basis came from: the average of the months, the contract's pay
// for a whole month (no month with pay to average), the new working time's
// whole month (the working time changed in the illness's month), the basis an
// earlier benefit kept (a short break), or the minimum as the floor of each.
enum class BasisSource { kAverage, kContract, kTimeChange, kKept, kMinimum };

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
  // The components paid for longer periods (art. 42): their sum after the
  // contributions in the periods counted, and the months it is divided by
  // (12, fewer for a shorter employment: of its whole periods).
  CAmount longer;
  int longerMonths = 0;
  // The day from which the working time changed in the benefit month, by
  // the illness's first day (art. 40); 0: no change.
  PackedDate timeChangedFrom = 0;
  // The latest benefit or sick pay before this one when the break since it
  // holds no whole calendar month (art. 43): its basis is kept, or it had
  // none kept and the basis was computed anew (previousUnknown).
  LeaveRec previous;
  bool previousFound = false, previousUnknown = false;
  // The months filled up by the days whose basic row an earlier version
  // stored without the contract's pay for the whole month (umowa_pm), where
  // the contract and the absences of the month do not give the row's pay
  // again: the fixed components are then filled up by the days as the
  // variable ones, and the note names them.
  std::vector<int> unknownWholeMonths;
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
// dialog asks the options), by the sickness benefits act (t.j. Dz.U. 2025
// poz. 501) art. 36-42. The period of employment is the last stretch of the
// same working time reaching the end of the last month, every record up to
// it taken into account (an annex that changes the working time starts a
// new stretch, as a contract does). Each month is the pay of the lists for
// it (the month the pay is for, whenever paid) after the employee's social
// contributions, by kind (BasisKind): in a month with an absence of which
// at least half was worked the fixed components at the contract's amount
// for the whole month and the variable ones filled up by the days; the
// components for longer periods by 1/12 of those for the periods of the
// twelve months before the benefit month; those kept during sickness left
// out. A change of working time in force by the illness's first day in the
// benefit month takes the new working time's whole month (art. 40). When no
// month of the period has pay to average (a new employee, or no lists
// before this month), the basis is the pay the contract in force gives for a
// whole month, less the employee's social contributions. The minimum (of
// the working time taken) is the floor. False, with no amount, when no
// stretch holds a full month and no contract is in force (told), when the
// benefit month has no payroll parameters (told), when a month's pay or the
// contract's is negative (told, the month named), or after a database
// failure (shown): a basis from part of the pay would be paid as if whole.
bool ComputeBenefitBasisFigures(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                                const BenefitBasisOptions& options, BenefitBasis& out);

// The latest benefit or sick pay (a code beginning with "3") of the person
// ending before start, the row of ownBookmark (the one being edited) left
// out, when the break since it holds no whole calendar month: then the new
// benefit's basis is not computed anew (art. 43 as in force from 1 January
// 2022, Dz.U. 2021 poz. 1621). 1 found, 0 none, -1 a database failure
// (shown).
int FindPreviousBenefit(std::int32_t firmId, std::int32_t employeeId, PackedDate start,
                        const std::vector<std::uint8_t>& ownBookmark, LeaveRec& out);

// The basis of a benefit from its first day, start: the one the previous
// benefit kept when the break since it holds no whole calendar month (its
// floor the minimum of the benefit month), else computed by
// ComputeBenefitBasisFigures with the options ask gives (false: cancelled,
// out untouched). An earlier benefit within such a break that kept no basis
// is named (previousUnknown) and the basis computed anew.
bool BenefitBasisFrom(std::int32_t firmId, const BenefitPerson& person, PackedDate start,
                      const std::vector<std::uint8_t>& ownBookmark,
                      const std::function<bool(BenefitBasisOptions&)>& ask, BenefitBasis& out);

// The amount of a benefit or sick pay: the daily basis times the rate,
// rounded to the grosz, times the days.
CAmount BenefitAmount(const CAmount& dailyBasis, const CRatio& rate, int days);

// What the leave dialog tells when the basis is not the average of the
// months, or was computed anew though an earlier benefit came within a
// short break (empty otherwise).
std::string BasisSourceNote(const BenefitBasis& basis);
