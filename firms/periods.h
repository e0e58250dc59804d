#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"

// The firm's period lists, files of its folder kept by the firm's sheet:
// Prds_VAT (VAT settlement), Prds_UE (VAT-UE filing) and Prds_PIT (income-tax
// form). An entry is in force from its start until the next entry.

// VAT settlement kinds.
namespace vatkind {
inline constexpr std::uint8_t kExempt = 0;         // "zwolnienie": not an active VAT payer
inline constexpr std::uint8_t kMonthly = 1;        // "miesięcznie"
inline constexpr std::uint8_t kQuarterly = 2;      // "kwartalnie"
inline constexpr std::uint8_t kQuarterlyCash = 3;  // "kwartalnie, kasowo"
inline constexpr std::uint8_t kMonthlyCash = 4;    // "miesięcznie, kasowo"
}  // namespace vatkind

// 4 bytes in the file: the MonthIndex of the first month (16-bit), the kind,
// the day of the VAT-payer-since date.
struct VatPeriodEntry {
  std::uint16_t start = 0;
  std::uint8_t kind = 0;
  std::uint8_t day = 0;

  int StartYear() const { return start / 12; }
  int StartMonth() const { return start % 12 + 1; }
};

// A list of 4-byte entries: Prds_VAT, and Prds_UE in the same form (there a
// non-zero kind means the firm files VAT-UE).
class VatPeriods {
 public:
  VatPeriods() = default;

  // Reads the firm's Prds_VAT (file length / 4 entries). A missing file gives
  // an empty list (Exists() false) and true; other file errors are shown and
  // give false with the list empty.
  bool Load(std::int32_t firmId);
  // The same for another list of the same form ("Prds_UE").
  bool LoadFile(std::int32_t firmId, const char* fileName);
  void Clear();

  bool Exists() const { return exists_; }
  const std::vector<VatPeriodEntry>& Entries() const { return entries_; }
  std::vector<VatPeriodEntry>& Entries() { return entries_; }

  // The kind in force in the month: the stored kind of the entry with the
  // latest start not after the month (0 to 4), 0 before the first entry. The
  // entry in force is copied to *entry when given (zeroed when none).
  std::uint8_t KindForMonth(int year, int month, VatPeriodEntry* entry = nullptr) const;
  // Callers that pass a third argument of 0.
  std::uint8_t KindForMonth(int year, int month, int /*unused*/) const {
    return KindForMonth(year, month, static_cast<VatPeriodEntry*>(nullptr));
  }

  // True when any entry has a non-zero kind (the firm pays VAT at some time).
  bool AnyFlagged() const;

  // The VAT settlement period of a month (MonthIndex): under the quarterly
  // kinds (2, 3) the quarter, its first and last months and "%d. kw. %d"
  // (in 2004 January to April are the first period and May to June the
  // second); otherwise the month alone and its text. first and last are
  // MonthIndex values.
  void Describe(std::uint16_t monthIndex, std::uint16_t& first, std::uint16_t& last,
                std::string& text) const;
  // Describe, and the last day of the period's last month.
  void PeriodEndDate(std::uint16_t monthIndex, PackedDate& date, std::string& text) const;

 private:
  std::vector<VatPeriodEntry> entries_;
  bool exists_ = false;
};

// 2 bytes in the file: the start year less 2015 and the form byte (bit 0 the
// tax book, bit 2 income tax on the cash method; both low bits clear is the
// lump sum). An entry of year code 0 also covers the years before 2015, which
// the list could not name: it is what older databases were converted to.
struct PitPeriodEntry {
  std::uint8_t yearCode = 0;
  std::uint8_t form = 0;

  int Year() const { return 2015 + yearCode; }
};

class PitPeriods {
 public:
  PitPeriods() = default;
  explicit PitPeriods(std::size_t capacity) { entries_.reserve(capacity); }

  // Reads the firm's Prds_PIT. A missing file gives an empty list and true;
  // other file errors are shown and give false.
  bool Load(std::int32_t firmId);
  void Clear() { entries_.clear(); }

  const std::vector<PitPeriodEntry>& Entries() const { return entries_; }
  std::vector<PitPeriodEntry>& Entries() { return entries_; }

  // The form byte in force in the year; 1 (the tax book) when no entry is.
  std::uint8_t FormForYear(int year) const;

  // 31 December of the year before the firm's next switch to the lump sum
  // after the year, while the form in force in the year is not the lump sum;
  // 0 when none follows or the lump sum is in force.
  PackedDate FirstRyczaltMonth(int year) const;

  // 1 and the year code of the first entry whose form has both low bits
  // clear, when that year is later than 2025; else 0 (the code untouched).
  int CashPitStartYear(std::uint8_t* yearCode) const;

 private:
  // Whether the entry has begun by the year.
  static bool Begun(const PitPeriodEntry& entry, int year) {
    return entry.yearCode == 0 || entry.Year() <= year;
  }
  std::vector<PitPeriodEntry> entries_;
};

// Write the whole list to the firm's file; a count below 1 deletes the file
// (true). A file error is shown and gives false.
bool WriteVatPeriods(std::int32_t firmId, const VatPeriodEntry* entries, int count);
bool WritePitPeriods(std::int32_t firmId, const PitPeriodEntry* entries, int count);
// The same for Prds_UE.
bool WriteVatUePeriods(std::int32_t firmId, const VatPeriodEntry* entries, int count);

// The kind in force in the month from Prds_VAT: the stored kind (0 exempt, 1
// to 4), 0 before the first entry, 1 when the firm has no list.
int GetVatPeriodKind(std::int32_t firmId, int year, int month);

// Bit m-1 set for every month m of the year that ends a VAT settlement period:
// every month under the monthly kinds (and 0), the quarters' last months under
// the quarterly kinds (in 2004 April and June for the first two).
std::uint16_t VatPeriodEndMonths(std::int32_t firmId, int year);

// True when the entry of Prds_UE in force in the month has a non-zero kind
// (the list of older databases, one entry of kind 0xFF from month 0, is in
// force always); false without a list.
bool IsVatUeMonthInForce(std::int32_t firmId, int year, int month);

// The text of a VAT kind ("miesięcznie", ...); empty for other values.
std::string VatKindText(int kind);
