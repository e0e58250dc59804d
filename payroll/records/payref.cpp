#include "payroll/records/payref.h"

#include <cstdio>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

int MonthOfPacked(PackedDate date) { return PackedYear(date) * 12 + PackedMonth(date) - 1; }

std::string MonthIndexText(int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%04d", month % 12 + 1, month / 12);
  return text;
}

PackedDate LastDayOfMonthIndex(int month) { return PackedLastDayOfMonth(month / 12, month % 12 + 1); }

PayRefTable::PayRefTable(std::int32_t firmId) : firmId_(firmId) {}

bool PayRefTable::Load() {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId_);
    LoadFrom(*db.GetDatabase());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void PayRefTable::LoadFrom(dao::CdbDatabase& db) {
  slots_.fill(Slot{});
  loaded_ = false;
  // In the order of the table's mr index, by one statement: walking the
  // table through the index prepares a statement for each shape of its
  // steps.
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT mr, dw, mzp, ppkmw FROM payref ORDER BY mr, rowid",
                       dao::dbOpenSnapshot, dao::dbForwardOnly);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int16_t mr = 0;
    ReadFieldShort(rs, "mr", &mr);
    const int i = static_cast<std::uint16_t>(mr) - kBase;
    if (i < 0 || i >= kSlots) continue;
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.date = ReadPackedDate(rs, "dw");
    ReadFieldBool(rs, "mzp", &s.mzp);
    ReadFieldBool(rs, "ppkmw", &s.ppkmw);
    s.present = s.date != 0;
  }
  loaded_ = true;
}

const PayRefTable::Slot* PayRefTable::SlotOf(int month) const {
  const int i = month - kBase;
  if (i < 0 || i >= kSlots || !slots_[static_cast<std::size_t>(i)].present) return nullptr;
  return &slots_[static_cast<std::size_t>(i)];
}

void PayRefTable::SetDefaults(int month) {
  listMonth = month;
  zusMonth = month;
  payoutDate = LastDayOfMonthIndex(month);
  ppkMonth = month + 1;
}

void PayRefTable::TakeSlot(const Slot& slot) {
  payoutDate = slot.date;
  const int p = MonthOfPacked(slot.date);
  zusMonth = slot.mzp ? p - 1 : p;
  ppkMonth = slot.ppkmw ? p : p + 1;
}

bool PayRefTable::PayoutDateOf(int year, int month, bool* found) {
  if (!loaded_ && !Load()) return false;
  const int m = year * 12 + month - 1;
  mode_ = kByPayout | kByZus;
  first_ = last_ = m;
  ppkMatch_ = 0;
  SetDefaults(m);
  *found = true;
  if (m < kBase || m >= kBase + kSlots) return true;
  if (const Slot* own = SlotOf(m)) {
    TakeSlot(*own);
    return true;
  }
  *found = false;
  // A firm that paid the previous list in the following month pays this one
  // in its following month too.
  const Slot* prev = SlotOf(m - 1);
  if (prev != nullptr && MonthOfPacked(prev->date) == m) {
    const int next = m + 1;
    payoutDate = MakePackedDate(next / 12, next % 12 + 1, 1);
    zusMonth = prev->mzp ? next - 1 : next;
    ppkMonth = prev->ppkmw ? next : next + 1;
  }
  return true;
}

bool PayRefTable::Begin(int first, int last, int mode, int ppkMonthToMatch) {
  mode_ = mode;
  first_ = first;
  last_ = last;
  ppkMatch_ = ppkMonthToMatch;
  listMonth = first - 12;
  if (!loaded_ && !Load()) return false;
  return Next();
}

bool PayRefTable::Next() {
  for (++listMonth; listMonth <= last_; ++listMonth) {
    const int m = listMonth;
    SetDefaults(m);
    if (const Slot* s = SlotOf(m)) TakeSlot(*s);
    const int p = MonthOfPacked(payoutDate);
    if ((mode_ & kByPayout) && first_ <= p && p <= last_) return true;
    if ((mode_ & kByZus) && first_ <= zusMonth && zusMonth <= last_) return true;
    if (ppkMatch_ != 0 && ppkMonth == ppkMatch_) return true;
  }
  return false;
}

int PayRefTable::GetCurrentMonth() const { return MonthOfPacked(payoutDate); }

namespace {

bool StoreRef(std::int32_t firmId, int listMonth, PackedDate payoutDate, int zusMonth, int ppkMonth,
              bool replace) {
  const int p = MonthOfPacked(payoutDate);
  if (!IsValidPackedDate(payoutDate) || p < listMonth || p > listMonth + 11) return false;
  if (!(zusMonth == p || (zusMonth == p - 1 && p > listMonth))) return false;
  if (ppkMonth != p && ppkMonth != p + 1) return false;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    if (!replace) {
      // Two statements: a table recordset of payref loaded the table's
      // catalog detail and prepared one for each step.
      const dao::Variant month(static_cast<std::int16_t>(listMonth));
      dao::CdbRecordset had = db.GetDatabase()->OpenRecordset(
          "SELECT mr FROM payref WHERE mr = ?", dao::dbOpenForwardOnly, dao::dbReadOnly, {month});
      if (had.GetEOF()) {
        db.GetDatabase()->Execute("INSERT INTO payref (mr, dw, mzp, ppkmw) VALUES (?, ?, ?, ?)",
                                  dao::dbFailOnError,
                                  {month, PackedDateValue(payoutDate), dao::Variant(zusMonth != p),
                                   dao::Variant(ppkMonth == p)});
      }
      had.Close();
      transaction.Commit();
      return true;
    }
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payref", "mr", 0);
    rs.Seek("=", {dao::Variant(static_cast<std::int16_t>(listMonth))});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      SetFieldInt16(rs, "mr", static_cast<std::int16_t>(listMonth));
    } else {
      rs.Edit();
    }
    WritePackedDate(rs, "dw", payoutDate);
    WriteFieldBool(rs, "mzp", zusMonth != p);
    WriteFieldBool(rs, "ppkmw", ppkMonth == p);
    rs.Update();
    rs.Close();
    transaction.Commit();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

}  // namespace

bool StorePayrollRef(std::int32_t firmId, int listMonth, PackedDate payoutDate, int zusMonth,
                     int ppkMonth) {
  return StoreRef(firmId, listMonth, payoutDate, zusMonth, ppkMonth, true);
}

bool StoreNewPayrollRef(std::int32_t firmId, int listMonth, PackedDate payoutDate, int zusMonth,
                        int ppkMonth) {
  return StoreRef(firmId, listMonth, payoutDate, zusMonth, ppkMonth, false);
}
