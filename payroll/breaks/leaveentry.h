#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/records/leave.h"

// What the yearly limit asks of a break as entered.
enum class LeaveLimitAsk {
  kNone,        // within the limit: saved as entered
  kChangeCode,  // no day fits: change the code to the other one?
  kSplit,       // some days fit: split into the code and the other one?
};

struct LeaveLimitPlan {
  LeaveLimitAsk ask = LeaveLimitAsk::kNone;
  PackedDate lastDay = 0;  // the last day within the limit
  std::string otherCode;
  bool whole = true;
};

// The limit check of the dialog: the window's counters without the row's own
// days before editing (empty for a new row), plus the period entered. A
// calendar that could not be read for the days of leave on demand (told)
// leaves the plan not whole: nothing may be stored on it.
LeaveLimitPlan PlanLeaveLimit(const LeaveStat& window, const LeaveStat& ownBefore, const LeaveRec& entered,
                              int birthYear);

// The two rows of a split after lastDay: the first keeps the code, the second
// takes the other one; the amount is shared by days, round2 for the first and
// the rest for the second, so that they add up.
std::vector<LeaveRec> SplitLeave(const LeaveRec& entered, PackedDate lastDay, const std::string& otherCode);

// The question of a plan ("Limit długości przerw ..." or "Łączna długość
// przerw ..."); empty for kNone.
std::string LeaveLimitQuestion(const LeaveLimitPlan& plan, const std::string& code);

// The care benefit's yearly limits (CareKind) over the person's care
// benefits of each year the entry touches, its days and theirs walked in
// the order of the calendar: a day is paid while the year's paid days keep
// within every limit, and a day past them is not paid and takes none of the
// limit. others: the person's other absences (of any code).
struct CareLimitPlan {
  // The last day of the entry the benefit is paid for: before its start
  // none is, its end all are.
  PackedDate lastDay = 0;
  int year = 0, limit = 0;  // the year and the limit that ran out
  // The entry spans a new year and is paid again after unpaid days.
  bool unpaidBetween = false;
  // The later care benefits the entry pushes past the limit.
  LeaveList later;
  // False when a care benefit of the years counted, the entry's own or a
  // stored one, holds a kind the program does not know (a row of a restore,
  // an older writer or a damaged file): its limit is none of the known
  // ones, so nothing is counted and nothing may be stored on the plan;
  // unread is that row (UnknownCareKindText).
  bool whole = true;
  LeaveRec unread;
};
CareLimitPlan PlanCareLimit(const LeaveList& others, const LeaveRec& entered);
// "Zasiłek opiekuńczy (312) pracownika <person> od ... do ... ma nieznany
// rodzaj opieki (pole opieka: 7) ...": the row a plan could not count.
std::string UnknownCareKindText(const LeaveRec& row, const std::string& person);
// "Zasiłek opiekuńczy przysługuje w roku ... najwyżej przez ... dni ..."
std::string CareLimitText(const CareLimitPlan& plan, const LeaveRec& entered);
// The entry within the limit: the care benefit to lastDay (the amount shared
// by days) and the rest as unpaid excused absence (code 152, no amount, no
// rate); one row of 152 when no day fits.
std::vector<LeaveRec> SplitUnpaidCare(const LeaveRec& entered, PackedDate lastDay);
// "... przekroczy limit ...: <periods>": the later benefits a plan names.
std::string LaterCareText(const CareLimitPlan& plan);

// A maternity benefit (311) or parental benefit (319) longer, with the
// absences of its code that join it day to day, than the Labour Code's
// longest leave: 37 weeks of maternity leave (art. 180 § 1, five or more
// children at one birth), 41 weeks of parental leave (43 for more than one
// child at one birth, art. 182¹a § 1). The question before saving it; empty
// when it fits.
std::string LeaveLengthQuestion(const LeaveList& others, const LeaveRec& entered);
// The codes LeaveLengthQuestion asks about.
bool HasLeaveLength(std::string_view code);

// The person's absences but the row of bookmark (the one being changed);
// false after a database failure (shown).
bool ReadOtherLeave(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                    LeaveList& out);

// What an entry may not hold: an end before its start, a negative amount,
// days another stored break or benefit of the person already takes (one day is
// one absence; the row of bookmark, the one being changed, left out), a care
// benefit of an unknown kind or for days past its yearly limit. A stored care
// benefit of the years the entry's limit counts whose kind is unknown refuses
// it too (kUnreadRow, the row named): the limit cannot be counted. A benefit
// or sick pay (a code beginning with "3") wholly after the person's contract
// of employment (outside every one he has, after one that ended) is
// refused naming that contract's end (kAfterEmployment): the payer pays
// nothing of it. A benefit (not sick pay) on a day a contract of the firm
// insures the person for sickness (a rate of it, within the contract's
// period of work) is his title's then, and stored with a notice: no list
// or bill pays its amount, and the RSA states its code and period only.
enum class LeaveFault { kNone, kReversed, kNegativeAmount, kOverlap, kCareKind, kCareLimit, kUnreadRow,
                        kAfterEmployment };
struct LeaveEntryCheck {
  LeaveFault fault = LeaveFault::kNone;
  std::string message;  // as the dialog tells it
  // Of an entry stored (kNone) whose amount nothing pays: told after saving.
  std::string notice = {};
};
// False after a database failure (shown).
bool CheckLeaveEntry(std::int32_t firmId, std::int32_t employeeId,
                     const std::vector<std::uint8_t>& bookmark, const LeaveRec& entered,
                     LeaveEntryCheck& out);

enum class LeaveSaveResult {
  kSaved,
  kClosed,   // a payroll month of the period is closed (told)
  kRefused,  // CheckLeaveEntry's fault (told); nothing written
  kFailed,   // a database failure (shown); nothing written
};

// Writes the rows of one entry (one, or the two of a split) in one
// transaction holding the firm file's write lock: the edited row (bookmark)
// is changed into the first, the others are added. A new entry's months are
// checked for a closed payroll again inside the transaction (a failed read
// refuses), and every row by CheckLeaveEntry; lastWritten names the last row
// written, notice the rows' notices (CheckLeaveEntry's, one a line) for the
// caller to tell once they are stored.
LeaveSaveResult SaveLeaveRows(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                              const std::vector<LeaveRec>& rows, std::vector<std::uint8_t>* lastWritten = nullptr,
                              std::string* notice = nullptr);

// The closed-month check of a period: empty when open; otherwise the message
// "Nie można <verb> tej przerwy, bo <month> jest zamknięty". A failed read
// (shown) refuses too, with the empty month.
bool LeavePeriodOpen(std::int32_t firmId, PackedDate from, PackedDate thru, const std::string& verb,
                     std::string* message);
