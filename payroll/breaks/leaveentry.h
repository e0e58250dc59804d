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

// What an entry may not hold: an end before its start, a negative amount, or
// days another stored break or benefit of the person already takes (one day is
// one absence; the row of bookmark, the one being changed, left out).
enum class LeaveFault { kNone, kReversed, kNegativeAmount, kOverlap };
struct LeaveEntryCheck {
  LeaveFault fault = LeaveFault::kNone;
  std::string message;  // as the dialog tells it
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
// written.
LeaveSaveResult SaveLeaveRows(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                              const std::vector<LeaveRec>& rows, std::vector<std::uint8_t>* lastWritten = nullptr);

// The closed-month check of a period: empty when open; otherwise the message
// "Nie można <verb> tej przerwy, bo <month> jest zamknięty". A failed read
// (shown) refuses too, with the empty month.
bool LeavePeriodOpen(std::int32_t firmId, PackedDate from, PackedDate thru, const std::string& verb,
                     std::string* message);
