#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"

class FieldOrdinals;
namespace platform::dao {
class CdbDatabase;
class CdbRecordset;
}

// One break or benefit period of an employee: a row of leave of the firm's
// database. Both ends count; amt belongs to the whole period.
struct LeaveRec {
  PackedDate from = 0;
  PackedDate thru = 0;
  std::string typ;          // 3
  std::string kod_choroby;  // 3 (2 stored)
  CRatio pay_rate;
  CAmount amt;
  // The monthly basis of the sickness benefit (or sick pay) the amount was
  // computed from, kept for a benefit after a short break (0: none kept).
  CAmount podstawa = CAmount();
  // Of a care benefit: whom the care is for (CareKind), which sets its
  // yearly limit.
  std::uint8_t opieka = 0;

  void Read(platform::dao::CdbRecordset& rs);
  // The same for a walk of many rows, its fields found once.
  void Read(platform::dao::CdbRecordset& rs, FieldOrdinals& fields);
  // Every column but ee_id into the row the caller began.
  void Write(platform::dao::CdbRecordset& rs) const;
};

using LeaveList = std::vector<LeaveRec>;

// The breaks that start by a day (or have no start) of every employee, or
// of one, by one statement: each person's latest first, as a walk back over
// the table's from_date index from the day gives them. A command over many
// people reads them once.
class LeaveRows {
 public:
  // Database failures pass.
  void Read(platform::dao::CdbDatabase& db, PackedDate startsBy,
            const std::int32_t* only = nullptr);
  const LeaveList& Of(std::int32_t employeeId) const;

 private:
  std::map<std::int32_t, LeaveList> rows_;
};

// The codes whose days a calendar year limits: "331" (sick pay) and "AA6".
bool IsLimitedLeaveCode(std::string_view code);
// The counter key of a code and year ("%-3s%04d": "AA62024").
std::string MakeLeaveStatKey(std::string_view code, int year);
// The percentage of pay that the leave dialog proposes for a typed code; none
// for codes the program does not know. The maternity benefit's rates are
// those of the law in force on the absence's first day (0: today's law), by
// the application for the benefit for the whole of the maternity and
// parental leave made within 21 days of the birth (14 before 26 April 2023).
std::optional<CRatio> LeaveDefaultRate(std::string_view code, PackedDate start = 0, bool application = false);
// Whether a stored rate is the one the application gives (and not the one
// without it): what the dialog shows of an absence kept before.
bool IsApplicationRate(std::string_view code, PackedDate start, CRatio rate);
// The codes whose rate the application changes.
bool TakesBenefitApplication(std::string_view code, PackedDate start);

// The working days of a month, bit d-1 for day d; false when they cannot be
// read (told by the source).
using WorkdayMaskSource = std::function<bool(int year, int month, std::uint32_t& mask)>;
// The firm's calendars (firms/calendar.h), each year read once.
WorkdayMaskSource FirmWorkdays(std::int32_t firmId);

// Days of the limited codes per calendar year: sick pay ("331") in calendar
// days, leave on demand ("AA6") in the working days it takes (Labour Code
// art. 167² with art. 154²: leave is given in the days that are working days),
// by the calendar given (the default calendar of each year without one).
class LeaveStat {
 public:
  LeaveStat() = default;
  explicit LeaveStat(WorkdayMaskSource workdays) : workdays_(std::move(workdays)) {}
  // An empty map counting by the same calendar.
  LeaveStat Blank() const { return LeaveStat(workdays_); }
  // Adds the days of a period of a limited code to each year it touches.
  void AddPeriod(std::string_view code, PackedDate start, PackedDate end);
  // A day of leave: a working day of its calendar; nullopt when the calendar
  // cannot be read (told), which also makes the map not whole.
  std::optional<bool> IsWorkday(PackedDate day) const;
  // False after a calendar that could not be read: the counts are not whole.
  bool Whole() const { return whole_; }
  // Every counter this map shares with the other becomes the difference, not
  // below 0; counters only the other map has are ignored.
  void Subtract(const LeaveStat& other);
  int GetDays(std::string_view code, int year) const;
  void SetDays(std::string_view code, int year, int days);

 private:
  int DaysOf(std::string_view code, PackedDate from, PackedDate to);

  std::map<std::string, int> days_;
  WorkdayMaskSource workdays_;
  mutable bool whole_ = true;
};

// The result of the limit check: the last day of the period still within the
// yearly limit (before the start: none fits) and the code that takes the days
// beyond it ("313" for "331", "AA5" for "AA6"; empty for other codes).
struct LeaveLimit {
  PackedDate lastDay = 0;
  std::string otherCode;
};

// The map already holds the period being saved; birthYear 0 is unknown (not
// over 50).
LeaveLimit CheckLeaveLimit(const LeaveStat& stat, std::string_view code, PackedDate start, PackedDate end,
                           int birthYear);

// The codes of the maternity benefit (and the parental benefits paid as it).
bool IsMaternityBenefitCode(std::string_view code);
// The care benefit ("312").
bool IsCareBenefitCode(std::string_view code);
// The benefits a payer of more than 20 insured pays with the pay (sickness
// benefits act art. 61): sickness, care and maternity with their
// corrections.
bool IsPaidBenefitCode(std::string_view code);

// Whom a care benefit is for, by the yearly limits of art. 33 ust. 1 of the
// sickness benefits act (t.j. Dz.U. 2023 poz. 2780): a child of art. 32
// ust. 1 pkt 1 and 2 (up to 8, or ill up to 14: 60 days), one of pkt 2a and
// 2b (14 to 18: 30 days), another member of the family of pkt 3 (14 days).
// Together at most 60 days a calendar year, 30 when the year's care is only
// for the last two (art. 33 ust. 2).
enum class CareKind : std::uint8_t { kChild = 0, kOlderChild = 1, kFamily = 2 };
inline constexpr std::uint8_t kCareKinds = 3;
// The limit of each kind and the joint ones.
inline constexpr int kCareDays[kCareKinds] = {60, 30, 14};
inline constexpr int kCareDaysTogether = 60;
inline constexpr int kCareDaysWithoutChild = 30;
// The code of the days past the limit: excused, without pay.
inline constexpr std::string_view kUnpaidAbsenceCode = "152";
// A code that names a ZUS benefit: one beginning with "3" other than the
// employer's sick pay ("331", "333").
bool IsBenefitCode(std::string_view code);

// The maternity benefits a person's absences name in a month (a MonthIndex)
// as the versions before the benefits' kinds were kept in the payroll rows
// read them (their employer's PIT-11 so): a period reaching beyond the month
// counts by its days in it, amt x days in the month / days of the period,
// cut, then rounded to the grosz, whatever the employment. The rows those
// versions stored, upgraded or restored, take their maternity part by it.
// Database failures pass.
CAmount MaternityOfMonthAsEarlierVersions(platform::dao::CdbDatabase& db, std::int32_t employeeId, int month);

// "12" and longer become "1.2"; shorter codes stay.
std::string InsertDotInCode(std::string_view code);
