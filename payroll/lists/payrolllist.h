#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/ratio.h"
#include "payroll/compute/grossnet.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/records/leave.h"

class StepProgress;
class PriorListSums;
struct StoredListRows;
namespace platform::dao {
class CdbRecordset;
}

// What the list commands take from the list window: the firm, the months,
// the benefits flag, the firm's accident rate and the sums of earlier lists.
struct PayrollListSetup {
  std::int32_t firmId = 0;
  PayrollMonths months;
  bool benefits = false;
  CRatio firmAccidentRate;
  PackedDate firmAccidentFrom = 0;
  // How pay is prorated: 1 by the working days (default), 2 by 30 days,
  // 3 by the days of the month.
  int prorationRule = 1;
  bool deferralAfter10January = false;
  // The window's sums of earlier lists (built when it opened). Set: the
  // rows count the person's earlier lists and bills of the year, which each
  // command that stores a row reads again inside its transaction, under the
  // write lock, for the payout date and ZUS month above (another
  // workstation or window may have stored an earlier list or a bill since).
  // Null: nothing earlier is counted.
  const PriorListSums* prior = nullptr;
  // The months above are the list's payout reference as PayRefTable::
  // PayoutDateOf derived it, not stored yet: the command stores it in its
  // own transaction (unless the month has got one meanwhile), so that the
  // list and its reference are kept or undone together.
  bool storeReference = false;
  // Set: CreatePayrollList keeps there the rows it stored (StoredListRows),
  // complete only after its commit.
  StoredListRows* keep = nullptr;
};

// How a list command ended.
enum class PayrollListResult {
  kDone,
  // Nothing written and the reason shown: the month is closed (or its state
  // unknown), its parameters or calendar lack, a person could not be read.
  kRefused,
  // Nothing written: the user declined (no PESEL, for example).
  kDeclined,
  // A database failure, shown; everything rolled back.
  kFailed,
  // Nothing written: the person's sums of earlier lists and bills are no
  // longer those the row was computed with (SavePayrollRow).
  kSumsChanged,
};

// The flags of one row's computation.
struct PayrollRowFlags {
  bool askForPesel = false;
  bool useEmployments = true;
  bool allowEmptyRow = false;
};

// The pay components of a new row from the person's employments, breaks and
// parameters of the list month (the batch's steps before the common ones).
// False when no employment is in force in the month.
struct PayComponentInput {
  std::uint32_t workdayMask = 0;
  // The Saturday holidays that lower the month's norm (Calendar::
  // SaturdayHolidayMask): each counts off a working day where it falls.
  std::uint32_t saturdayHolidays = 0;
  int daysInMonth = 30;
  int prorationRule = 1;
  bool benefits = false;
  // The working days of the other months a holiday reaches into (empty: the
  // default calendar of each year), for the share of its pay.
  WorkdayMaskSource workdays;
};
// A break's amount reaching beyond the month gives the month its share: the
// share up to the month's end less the share before it, so that the months
// add up to the amount; holiday pay by the working days of the leave (the
// hour's rate times the hours, the holiday pay regulation of 8 January 1997,
// § 8-9), the others by calendar days. whole, when given, is cleared when a
// calendar of those days could not be read (told by the source). A break
// counts only on the days of the employments: its days after the employment
// ended take none of its amount.
bool BuildPayComponents(PayrollEntry& row, int listMonth, const PayComponentInput& in,
                        const std::vector<EmploymentPeriod>& employments, const std::vector<BreakPeriod>& breaks,
                        bool* whole = nullptr);

// The commands over the list of setup.months.list. Each one writes in one
// transaction under the firm file's write lock, after reading the month's
// closed flag again; the month closed refuses with "Miesiąc %s jest
// zamknięty.".
PayrollListResult CreatePayrollList(const PayrollListSetup& setup, StepProgress* progress);
// Runs run right after each list command's commit, before what the command
// does after it (tests: another workstation committing in that moment); an
// empty one runs nothing. Returns the one before.
std::function<void()> SetAfterListCommitForTests(std::function<void()> run);
PayrollListResult RecalculatePayrollList(const PayrollListSetup& setup, StepProgress* progress);
PayrollListResult CopyPreviousPayrollList(const PayrollListSetup& setup);
PayrollListResult ReAddPayrollEmployee(const PayrollListSetup& setup, std::int32_t employeeId);
// A basic row computed from the employments, or an empty additional row when
// the person has a basic row already (or no employment in the month).
PayrollListResult AddPayrollEmployeeRow(const PayrollListSetup& setup, std::int32_t employeeId);

// Deletes every row of the month, or the one row of a person's key and list
// (basic or additional), under the same rules.
PayrollListResult DeletePayrollMonth(const PayrollListSetup& setup);
PayrollListResult DeletePayrollRow(const PayrollListSetup& setup, const std::string& key, bool additional);

// The inputs of one stored row's chain for the entry dialog: the
// parameters of the ZUS and payout months, the person's birth date and sex
// (none when his record is gone), his parameters for the list, his sums of
// earlier lists as they stand now (when setup.prior is set), the working
// days of the list month, the Labour Fund bases of his other rows of the
// list and the benefits his absences of the month name. False when the
// parameters, the calendar or the rows cannot be had (shown).
bool LoadPayrollRowInputs(const PayrollListSetup& setup, const PayrollEntry& row, PayrollInputs& in);
// Rewrites a row the entry dialog confirmed (found by month, key and list),
// under the rules of the list commands. prior: the person's sums the row was
// computed with (PayrollInputs::prior). With setup.prior set they are read
// again under the write lock; when they differ nothing is written, prior
// takes the ones read and the answer is kSumsChanged.
PayrollListResult SavePayrollRow(const PayrollListSetup& setup, const PayrollEntry& row,
                                 PriorSums& prior);

// Stores a changed payout reference of the list month (before: its months
// as they were) and, in the same transaction under the write lock, settles
// what the move changed: the one reduction of the advance of the tax month
// the list leaves and of the one it comes to, and the yearly limit of the
// ZUS years of both, their later rows and bills of open months recomputed
// (LimitSettlement), told after the commit. False when the reference is
// refused (nothing shown) or after a failure (shown); nothing is then
// written.
bool StoreChangedPayrollRef(std::int32_t firmId, const PayrollMonths& before, PackedDate payoutDate, int zusMonth,
                            int ppkMonth, bool deferralAfter10January);

// The notes of a person (column notes of table ee). Read: found tells
// whether the person is there. Write: false when he is gone or after a
// database failure (shown).
bool ReadEmployeeNotes(std::int32_t firmId, std::int32_t employeeId, std::string& notes, bool* found);
bool WriteEmployeeNotes(std::int32_t firmId, std::int32_t employeeId, const std::string& notes);

// The list window's filter: the groups (one character each; empty: all)
// and the rows that bear ZUS contributions only.
struct PayrollFilter {
  bool on = false;
  std::string groups;
  bool zusOnly = false;
  bool Passes(const PayrollEntry& row) const;
};

// The rows of a month by surname, first name, key and list; false after a
// database failure (shown).
bool LoadPayrollMonth(std::int32_t firmId, int month, std::vector<PayrollEntry>& rows);

// Whether a row may be stored: a figure past the amount's range (null) is
// told by its name, the person and the list month ("„<figure>” pracownika
// <surname> <name> za <month> przekracza zakres kwoty.\nLista płac nie
// została zapisana."), and the command stores nothing.
bool PayrollRowWhole(const PayrollEntry& row, int listMonth);

// "Miesiąc %s jest zamknięty." shown (with the month) when the list month
// is closed for payroll or its state cannot be told; true when it is open.
bool CheckPayrollMonthOpen(std::int32_t firmId, int listMonth);
