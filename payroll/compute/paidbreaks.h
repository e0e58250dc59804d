#pragma once

// What an absence counts for the payer: its days within the employment and
// its amount for them, as the lists pay it, as the benefits of a month are
// named by it, and as the RSA and the RMUA state it. One rule for all: sick
// pay is pay of the employment (Labour Code art. 92) and a benefit for the
// days after it is ZUS's to pay (the sickness benefits act art. 61 ust. 1
// pkt 2 lit. d).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/dates/packeddate.h"
#include "payroll/records/leave.h"

struct EmploymentRec;
namespace platform::dao {
class CdbDatabase;
}

// A break as the lists count it: both ends count, the amount belongs to all
// of its days.
struct BreakPeriod {
  PackedDate from = 0, thru = 0;
  std::string code;
  CAmount amount;
};
// A stored break (a row without an end lasts its first day).
BreakPeriod BreakPeriodOf(const LeaveRec& r);

// A contract of employment or an annex as the lists count it.
struct EmploymentPeriod {
  PackedDate from = 0, thru = 0;  // thru 0: no end
  bool annex = false;
  CFraction time{1, 1};
  CAmount pay, bonus;
  std::string bonusCode;
  bool staz = false;
};
EmploymentPeriod EmploymentPeriodOf(const EmploymentRec& r);
// Everyone's employments by person, each person's in the order the lists
// take them (by start, a contract before its annexes). Database failures
// pass.
std::map<std::int32_t, std::vector<EmploymentPeriod>> ReadEveryonesEmployments(platform::dao::CdbDatabase& db);
// One person's, in the same order.
std::vector<EmploymentPeriod> ReadEmployments(platform::dao::CdbDatabase& db, std::int32_t employeeId);

// The days of [from, thru] (thru 0: no end) within a month (a MonthIndex),
// bit d-1 for day d.
std::uint32_t DaysOfPeriodInMonth(PackedDate from, PackedDate thru, int month);

// Each employment record in force in the month with its days there (bit d-1
// for day d): a contract's span ends where an annex to it begins, an annex's
// where the next annex begins or else where the contract ends.
void ForEmploymentsOfMonth(const std::vector<EmploymentPeriod>& employments, int month,
                           const std::function<void(const EmploymentPeriod&, std::uint32_t)>& each);

// The days of a month (bit d-1 for day d) the employments cover: a contract
// from its start to its end, its annexes within it.
std::uint32_t EmployedMask(const std::vector<EmploymentPeriod>& employments, int month);

// A run of a break's days that lists of some months pay: its first and last
// day, its days and its share of the break's amount.
struct BreakRun {
  PackedDate from = 0, to = 0;
  int days = 0;
  CAmount amount;
};
// The runs of a break's days within the list months first..last that the
// employments cover (every day without employments), each with the share of
// the amount the lists of those months pay for it (BuildPayComponents): the
// share up to its end less the share before it, by calendar days.
std::vector<BreakRun> PaidRunsOfBreak(const BreakPeriod& b, int firstMonth, int lastMonth,
                                      const std::vector<EmploymentPeriod>* employments);

// A break or benefit as the RSA states it and the RMUA after it (ZUS's guide
// to filling in the RSA; the social insurance system act art. 41 ust. 8):
// its code, its days within the list months and the employment, the amount
// the lists paid for them, and its benefit days (decimal text, "1" or
// empty).
struct StatedBreak {
  std::string code;
  std::string sicknessCode;  // 2, of a benefit or sick pay
  PackedDate from = 0, to = 0;
  CAmount amount;
  std::string days;
};
// The breaks (codes "1...") and benefits ("3...") of a person's rows, in
// their order, within the list months first..last and the person's
// employments (null: a person without any, every day): sick pay with its
// amount; a benefit the payer pays (sickness benefits act art. 61) with its
// amount where the person's rows of those lists paid benefits
// (benefitsPaid), else by its code and period only, as a payer who pays no
// benefits states it; the other codes by their period. The benefit days:
// none without an amount; the rehabilitation benefit (321 to 324) its one
// payment a month; every other benefit and sick pay, daily ones all (the
// paternity leave's 327 included), the days of its period from-to.
std::vector<StatedBreak> StatedBreaks(const LeaveList& rows, int firstMonth, int lastMonth,
                                      const std::vector<EmploymentPeriod>* employments, bool benefitsPaid);

// A contract of the person with the firm insuring him for sickness (a
// sickness rate): the contract's period of work (a bill without one its
// date) and its insurance title (the bill's "Tytuł ub.").
struct InsuredContract {
  PackedDate from = 0, thru = 0;
  std::string title;
};
// A person's, by start. Database failures pass.
std::vector<InsuredContract> ReadSicknessInsuredContracts(platform::dao::CdbDatabase& db, std::int32_t employeeId);

// A benefit on days a contract insures the person and no employment does:
// its title, the contract's, and its period.
struct ContractBenefit {
  std::string title;
  StatedBreak stated;
};
// The benefits of a person's rows within the list months first..last on
// days his sickness-insured contracts cover and his employments do not
// (ReadSicknessInsuredContracts): his title then is the contract's (the
// earliest one's where two cover a day), and the lists pay none of them, so
// each is stated by its code and period only, under that title.
std::vector<ContractBenefit> StatedContractBenefits(const LeaveList& rows, int firstMonth, int lastMonth,
                                                    const std::vector<InsuredContract>& contracts,
                                                    const std::vector<EmploymentPeriod>& employments);

// The benefits a person's absences name in a list month (a MonthIndex),
// within his employments as the list pays them (PaidRunsOfBreak): the
// maternity benefits and all benefits. Database failures pass.
struct MonthBenefits {
  CAmount maternity;
  CAmount named;
};
MonthBenefits BenefitsOfMonth(platform::dao::CdbDatabase& db, std::int32_t employeeId, int month);
