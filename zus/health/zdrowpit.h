#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "firms/shares.h"

class CIncomeSrcList0;
struct MonthHealth;
struct ZusAnnualHealth;

// The owner's health contributions under the tax scale or the linear tax of
// one contribution year (February to January, rows 0..11), as zdr_pit keeps
// them: set 0 is what is shown and stored, set 1 what the books give now.

// The bits of a 13-month mask (bit 0 January of the year .. bit 12 January of
// the next) of the months lying between the start and end months (null: open).
std::uint16_t ActivityMonths(int year, const class CDate& start, const class CDate& end);

struct ZdrowPitSet {
  bool linear = false;
  bool linear13 = false;
  bool sw2022 = false;
  std::uint16_t active = 0;  // bit k: row k
  std::array<CAmount, 12> income{}, soc{}, net{}, basis{}, contrib{}, cumul{};
  CAmount aIncome, aSoc, aNet, aBasis, aContrib, diff;
};

class ZdrowPitModel {
 public:
  ZdrowPitModel(std::int32_t ownerId, int year) : ownerId_(ownerId), year_(year) {}

  std::int32_t OwnerId() const { return ownerId_; }
  int Year() const { return year_; }

  // The owner's names for the messages.
  std::string firstName, surname;
  // Computing for the monthly settlement: the notes that the year has no
  // business or no liable month are not shown.
  bool quiet = false;

  // Loads the stored row and computes the year afresh from the sources (the
  // owner's business sources kept in the books), the form of taxation, a
  // source going on in January of the next year and the 2022 change. False
  // after a failure told by the reader concerned.
  bool Load(const CIncomeSrcList0& sources, bool linear, bool continues, bool sw2022);

  // The contributions of set a (rows when withMonths, then the year).
  void Compute(int a, bool withMonths);
  // Compares the sets into the equality flag.
  bool CompareSets();
  // Set 1 over set 0; corrections of rows not active cleared.
  void TakeOverRecomputed();
  // A monthly correction typed (row k): the annual correction follows,
  // set 0 and, while the sets differ, set 1 are computed again.
  void SetMonthCorrection(int k, CAmount value);
  // The annual correction typed.
  void SetAnnualCorrection(CAmount value);
  // Stores set 0 as the year's row; false after a database error (shown).
  bool Save();

  // Set 0's month (1..12; January is row 11 of the year before) and year as
  // GetHealthContribForMonth reads them once the set is stored.
  void SettlementMonth(int month, bool& found, MonthHealth& out) const;
  void SettlementYear(ZusAnnualHealth& annual) const;

  // The minimum basis of the contribution year: the share of the minimum
  // wage of kMinimumHealthBases (75 % in 2025 only).
  CAmount MinimumBasis() const;
  // Whether one field of the two sets differ, for the highlighting.
  bool Differs(std::size_t field, int row) const;
  enum Field : std::size_t { kIncome, kSoc, kNet, kBasis, kContrib, kCumul, kAnnual };

  std::array<ZdrowPitSet, 2> sets;
  std::array<CAmount, 12> adj{};  // the monthly corrections, both sets
  CAmount annualAdj;               // the stored a_adj plus the monthly ones
  CAmount minWage;                 // placa_min valid in February
  CRatio rate;                     // rt_zdrow valid in February
  bool parmsFound = false;         // payroll parameters valid in February
  bool isNew = false;
  bool modified = false;
  bool equal = true;

 private:
  std::int32_t ownerId_;
  int year_;
};
