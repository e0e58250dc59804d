#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

class CIncomeSrcList0;
struct MonthHealth;
struct ZusAnnualHealth;

// The lump-sum taxpayer's health contributions of one calendar year, as
// zdr_ppe keeps them: set 0 is what is shown and stored, set 1 what the books
// give now. A month's basis is a percentage of the average pay by the revenue
// less social contributions so far, or by the previous year's.
struct ZdrowPpeSet {
  bool sw2022 = false;
  std::uint16_t active = 0;  // bit k: month k, January 0
  CAmount income0, basis0, contrib0;
  std::array<CAmount, 12> income{}, basis{}, contrib{};
  std::array<CRatio, 12> percent{};
  CRatio percent0;
  CAmount aNet, aBasis, aContrib, due, diff;
};

class ZdrowPpeModel {
 public:
  // The January of the next year's contribution under the 2022 change.
  static constexpr CAmount kJanuaryAfter2022 = CAmount::FromParts(270, 9000);

  ZdrowPpeModel(std::int32_t ownerId, int year) : ownerId_(ownerId), year_(year) {}

  std::int32_t OwnerId() const { return ownerId_; }
  int Year() const { return year_; }

  std::string firstName, surname;
  // Computing for the monthly settlement: the notes that the year has no
  // business or no liable month are not shown.
  bool quiet = false;

  // Loads the stored row and computes the year afresh from the lump-sum
  // sources; continues: a source goes on in January of the next year;
  // sw2022: the whole of 2022 moved to the scale. False after a failure told.
  bool Load(const CIncomeSrcList0& sources, bool continues, bool sw2022);

  void Compute(int a);
  bool CompareSets();
  void TakeOverRecomputed();
  // The user's edits.
  void SetBasisChoice(int choice);
  void SetPreviousIncome(CAmount value);
  void SetAnnualNet(CAmount value);
  bool Save();

  // Set 0's month (1..12) and year as GetLumpHealthContribForMonth reads
  // them once the set is stored.
  void SettlementMonth(int month, bool& found, MonthHealth& out) const;
  void SettlementYear(ZusAnnualHealth& annual) const;

  std::array<ZdrowPpeSet, 2> sets;
  CAmount averagePay;
  bool averageKnown = true;
  CAmount minWage;
  bool continues = false;
  int basisChoice = 0;  // 0 the year's revenue, 1 the previous year's
  bool isNew = false;
  bool modified = false;
  bool equal = true;

 private:
  // Percentages, bases and contributions of the active months by their
  // incomes (the others zero).
  void FillMonths(ZdrowPpeSet& s) const;
  std::int32_t ownerId_;
  int year_;
};
