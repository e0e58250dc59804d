#include "payroll/breaks/leaveentry.h"

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/doctables.h"
#include "payroll/compute/grossnet.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

int DaysOf(PackedDate from, PackedDate thru) { return PackedDateDiffDays(thru, from) + 1; }

}  // namespace

LeaveLimitPlan PlanLeaveLimit(const LeaveStat& window, const LeaveStat& ownBefore, const LeaveRec& entered,
                              int birthYear) {
  LeaveStat stat = window;
  stat.Subtract(ownBefore);
  stat.AddPeriod(entered.typ, entered.from, entered.thru);
  const LeaveLimit limit = CheckLeaveLimit(stat, entered.typ, entered.from, entered.thru, birthYear);
  LeaveLimitPlan plan;
  plan.whole = stat.Whole();
  plan.lastDay = limit.lastDay;
  plan.otherCode = limit.otherCode;
  if (limit.lastDay < entered.from)
    plan.ask = LeaveLimitAsk::kChangeCode;
  else if (limit.lastDay < entered.thru)
    plan.ask = LeaveLimitAsk::kSplit;
  return plan;
}

std::vector<LeaveRec> SplitLeave(const LeaveRec& entered, PackedDate lastDay, const std::string& otherCode) {
  LeaveRec first = entered, second = entered;
  first.thru = lastDay;
  second.from = lastDay;
  PackedDateAddDays(second.from, 1);
  second.typ = otherCode;
  if (!entered.amt.IsZero()) {
    const CAmount whole = entered.amt;
    // amount × days of the first ÷ days of the whole, exact, rounded once.
    first.amt = MulDivRound2(whole, CAmount::FromParts(DaysOf(first.from, first.thru), 0),
                             CAmount::FromParts(DaysOf(entered.from, entered.thru), 0));
    second.amt = whole - first.amt;
  }
  return {first, second};
}

std::string LeaveLimitQuestion(const LeaveLimitPlan& plan, const std::string& code) {
  switch (plan.ask) {
    case LeaveLimitAsk::kChangeCode: return FormatStringId(65281, {code, plan.otherCode});
    case LeaveLimitAsk::kSplit: return FormatStringId(65280, {code, plan.otherCode});
    case LeaveLimitAsk::kNone: break;
  }
  return {};
}

bool LeavePeriodOpen(std::int32_t firmId, PackedDate from, PackedDate thru, const std::string& verb,
                     std::string* message) {
  const int closed = FirstClosedPayrollMonth(firmId, from, thru);
  if (closed == 0) return true;
  if (message != nullptr)
    *message = closed < 0 ? std::string()
                          : FormatStringId(65144, {verb, FormatMonthYear(closed / 12, closed % 12 + 1)});
  return false;
}

namespace {

// The entry's check over the open database (inside the save's transaction).
LeaveEntryCheck CheckEntryIn(dao::CdbDatabase& db, std::int32_t employeeId, std::int64_t ownRowid,
                             const LeaveRec& entered) {
  // Every reader counts a period from its start to its end: a reversed one
  // would count negative days (no end stored means the start alone).
  if (entered.thru != 0 && entered.thru < entered.from) return {LeaveFault::kReversed, LoadStringId(65271)};
  if (entered.amt.IsNegative())
    return {LeaveFault::kNegativeAmount, "Kwota przerwy lub świadczenia nie może być ujemna."};
  const PackedDate thru = entered.thru == 0 ? entered.from : entered.thru;
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT rowid AS rid, * FROM leave WHERE ee_id = ? ORDER BY from_date",
                       dao::dbOpenSnapshot, dao::dbForwardOnly, {dao::Variant(employeeId)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (LongFromVariant(rs.FieldValue("rid")) == ownRowid) continue;
    LeaveRec other;
    other.Read(rs);
    const PackedDate otherThru = other.thru == 0 ? other.from : other.thru;
    if (otherThru < entered.from || thru < other.from) continue;
    return {LeaveFault::kOverlap, "Przerwa od " + FormatPackedDate(entered.from, true) + " do " +
                                      FormatPackedDate(thru, true) +
                                      " obejmuje dni zapisanej już przerwy " + other.typ + " od " +
                                      FormatPackedDate(other.from, true) + " do " +
                                      FormatPackedDate(otherThru, true) +
                                      ": dzień nieobecności może należeć tylko do jednej przerwy."};
  }
  return {};
}

std::int64_t RowidOf(const std::vector<std::uint8_t>& bookmark) {
  return bookmark.empty() ? 0 : dao::CdbRecordset::TableBookmarkRowid(bookmark);
}

}  // namespace

bool CheckLeaveEntry(std::int32_t firmId, std::int32_t employeeId,
                     const std::vector<std::uint8_t>& bookmark, const LeaveRec& entered,
                     LeaveEntryCheck& out) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    out = CheckEntryIn(*db.GetDatabase(), employeeId, RowidOf(bookmark), entered);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

LeaveSaveResult SaveLeaveRows(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                              const std::vector<LeaveRec>& rows, std::vector<std::uint8_t>* lastWritten) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    if (bookmark.empty() && !rows.empty()) {
      std::string message;
      if (!LeavePeriodOpen(firmId, rows.front().from, rows.back().thru, "dopisać", &message)) {
        if (!message.empty()) MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
        return LeaveSaveResult::kClosed;
      }
    }
    for (const LeaveRec& row : rows) {
      const LeaveEntryCheck check =
          CheckEntryIn(*db.GetDatabase(), employeeId, RowidOf(bookmark), row);
      if (check.fault != LeaveFault::kNone) {
        MsgBox(check.message, MB_OK | MB_ICONEXCLAMATION);
        return LeaveSaveResult::kRefused;
      }
    }
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "leave", "", 0);
    std::vector<std::uint8_t> last;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i == 0 && !bookmark.empty()) {
        rs.SetBookmark(bookmark);
        rs.Edit();
      } else {
        rs.AddNew();
        SetFieldLong(rs, "ee_id", employeeId);
      }
      rows[i].Write(rs);
      rs.Update();
      last = i == 0 && !bookmark.empty() ? bookmark : rs.GetLastModified();
    }
    transaction.Commit();
    if (lastWritten != nullptr) *lastWritten = last;
    return LeaveSaveResult::kSaved;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return LeaveSaveResult::kFailed;
  }
}
