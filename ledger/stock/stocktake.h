#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"

struct FirmStockTakes;

// A firm's stocktakings (table Spis: rok, miesiac, wartosc). The
// stocktaking at the beginning of year Y is the row (Y - 1, 12). The row
// (Y, 12) carries in its lowest ten-thousandth the flag "count the
// end-of-year stocktaking in the December advance"; values shown have at
// most 2 decimals, so the flag never meets a typed digit.

// The value with the flag set in the lowest bit of its magnitude, sign kept.
CAmount EncodeStockFlag(CAmount value);
// The stored value without the flag, and the flag.
CAmount DecodeStockFlag(CAmount stored, bool* flag);

// One firm's stocktakings of one year: slot 0 the beginning of the year,
// slots 1 to 12 the ends of the months.
class StockTakeSet {
 public:
  static constexpr int kSlots = 13;

  void Init(std::int32_t firmId, int year);
  // Reads the year's rows. A database failure is shown; the slots read
  // before it stay, and the result is false.
  bool Load();
  bool HasEntry(int slot) const { return present_[static_cast<std::size_t>(slot)]; }
  CAmount GetValue(int slot) const { return values_[static_cast<std::size_t>(slot)]; }
  // The December flag of the year (slot 12) and of the year before (slot 0),
  // which a save writes back with that row.
  bool DecemberFlag() const { return decemberFlag_; }
  bool OpeningFlag() const { return openingFlag_; }

  // The opening and closing stocktakings of the months first to last; both
  // zero when the set gives no pair.
  void FindOpeningClosing(int firstMonth, int lastMonth, CAmount& opening, CAmount& closing) const;

  // Writes the year back in one transaction: changed rows edited, rows of
  // slots no longer present deleted, new rows added. All or nothing: after a
  // database failure (shown) the table is as it was, the set too, and the
  // result is false. A negative value of a present slot is refused (told)
  // before anything is written.
  bool Save(const std::array<CAmount, kSlots>& values, const std::array<bool, kSlots>& present,
            bool decemberFlag);

  std::int32_t firmId() const { return firmId_; }
  int year() const { return year_; }

 private:
  std::int32_t firmId_ = 0;
  int year_ = 0;
  std::array<bool, kSlots> present_{};
  std::array<CAmount, kSlots> values_{};
  bool decemberFlag_ = false;
  bool openingFlag_ = false;
};

// "początek roku podatkowego", "koniec stycznia" ... "koniec roku
// podatkowego".
const char* StockTakeSlotText(int slot);
// The first present slot whose value is negative, -1 when none: a stocktaking
// is quantities at prices (§ 29 of the tax-book regulation of 23.12.2019),
// never below zero.
int FirstNegativeStockTake(const std::array<CAmount, StockTakeSet::kSlots>& values,
                           const std::array<bool, StockTakeSet::kSlots>& present);
// "Wartość spisu z natury (koniec roku podatkowego 2025) nie może być ujemna:
// -5 000,00 zł."
std::string NegativeStockTakeText(int year, int slot, CAmount value);

// The opening and closing of the months first to last among the slots
// present: the last present slot of the range closes; the last present slot
// before the range opens, else the first present one inside the range before
// the closing one. Both zero without such a pair.
void FindStockOpeningClosing(const std::array<bool, 13>& present, const std::array<CAmount, 13>& values,
                             int firstMonth, int lastMonth, CAmount& opening, CAmount& closing);

// A firm's stocktakings of a year as the book's figures take them. In the
// year its business began, the stocktaking at its start (the end of the
// month before it, or the end of its first day's month when that day ends
// the month; the latest typed at or before it) is the year's opening, in
// slot 0 (openingSlot tells where it was typed), and any before it is
// dropped; with none there but one later in the year, the opening is one of
// 0 (openingAssumed): the business began without goods (PIT act art. 24 ust.
// 2, the income adjusted by the stock's change from the start; § 27 ust. 1 of
// the tax-book regulation of 23.12.2019). The advances, the returns, the
// book's analyses and its JPK read them so. False after a failure (shown).
bool LoadBookStockTakes(std::int32_t firmId, int year, FirmStockTakes& out);

// The opening and closing stocktakings of a month range of a firm's year, as
// the book's figures take them; zero when there is no pair (or the table
// cannot be read).
void GetStockTakeRange(std::int32_t firmId, int year, int firstMonth, int lastMonth,
                       CAmount& opening, CAmount& closing);

// Puts the stocktakings behind the document register's reader, through which
// a firm's revenue and costs for the income-tax advances take them.
void InstallStockTakeReader();
