#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

namespace platform::dao {
class CdbDatabase;
}

// The payout date, ZUS month and PPK month of every payroll list of a firm
// (table payref), in memory for one operation, with the iteration over the
// lists that belong to a period. Months are MonthIndex values.
class PayRefTable {
 public:
  // January 2008: the first list month with a slot.
  static constexpr int kBase = 24096;
  static constexpr int kSlots = 1024;

  // Iteration modes (bits).
  static constexpr int kByPayout = 1;
  static constexpr int kByZus = 2;

  explicit PayRefTable(std::int32_t firmId);

  // Reads every row; false after a database failure (shown), the table then
  // counts as not loaded.
  bool Load();
  // The same from an open firm database; database failures pass.
  void LoadFrom(platform::dao::CdbDatabase& db);
  bool IsLoaded() const { return loaded_; }
  // Makes the list of year and month the current one with its payout date,
  // ZUS and PPK month; found tells whether they are its own stored ones (a
  // month without a slot counts as found). False only when loading failed.
  bool PayoutDateOf(int year, int month, bool* found);
  // Starts an iteration over the list months from first - 11 to last whose
  // payout month (mode bit 1) or ZUS month (bit 2) lies in first..last, or
  // whose PPK month is ppkMonth (when not 0). Returns what Next returns.
  bool Begin(int first, int last, int mode, int ppkMonth);
  bool Next();
  // The MonthIndex of the current payout date.
  int GetCurrentMonth() const;

  // The current list, valid after a successful PayoutDateOf, Begin or Next.
  int listMonth = 0;
  PackedDate payoutDate = 0;
  int zusMonth = 0;
  int ppkMonth = 0;

 private:
  struct Slot {
    PackedDate date = 0;
    std::uint8_t mzp = 0, ppkmw = 0, present = 0;
  };
  void SetDefaults(int month);
  void TakeSlot(const Slot& slot);
  const Slot* SlotOf(int month) const;

  std::int32_t firmId_;
  std::array<Slot, kSlots> slots_{};
  int mode_ = 0, first_ = 0, last_ = 0, ppkMatch_ = 0;
  bool loaded_ = false;
};

// The MonthIndex of a packed date's month.
int MonthOfPacked(PackedDate date);
// The last day of the month of a MonthIndex.
PackedDate LastDayOfMonthIndex(int month);
// A MonthIndex as the messages name a list's month: "MM/YYYY".
std::string MonthIndexText(int month);

// Validates and writes the list month's references: the payout month within
// the list month and 11 months after it, the ZUS month the payout month or,
// when that is after the list month, the one before, the PPK month the payout
// month or the one after. Anything else is refused (false, nothing shown); a
// database failure is shown (false).
bool StorePayrollRef(std::int32_t firmId, int listMonth, PackedDate payoutDate, int zusMonth, int ppkMonth);
// The same for a reference that was not stored yet (PayoutDateOf's found
// false): a reference the month has got meanwhile (another window or
// workstation) stays as it is (true). Inside the caller's transaction it is
// kept or undone with what the caller writes.
bool StoreNewPayrollRef(std::int32_t firmId, int listMonth, PackedDate payoutDate, int zusMonth,
                        int ppkMonth);
