#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "pit28/edition25/pit28pg.h"

// Edition 24 of the lump-sum return: tax year 2021, form "PIT-28(24)".
class CMakeSth;

namespace PIT28_24 {

using pit28::Pit28Neighbours;

inline constexpr int kLastPosition = 215;
inline constexpr int kColumns = 9;          // 3, 5,5, 8,5 rental, 8,5, 10, 12,5 rental, 12,5, 15, 17 %
inline constexpr int kBusinessColumns = 7;  // 3, 5,5, 8,5, 10, 12,5, 15, 17 %
// The rate slot of each business column; slots 7 and 8 (14 and 12 %) are
// not on this form.
inline constexpr std::array<int, kBusinessColumns> kSlotOfBusiness = {4, 3, 2, 5, 6, 1, 0};
inline constexpr std::array<int, kBusinessColumns> kColumnOfBusiness = {0, 1, 3, 4, 6, 7, 8};
inline constexpr int kRental85 = 2, kRental125 = 5;
inline constexpr std::array<std::int16_t, kColumns> kColumnRate = {300, 550, 850, 850, 1000, 1250, 1250, 1500, 1700};

// The one form variant of the edition.
struct Variant {
  const char *formName, *formNameS, *systemCode, *systemCodeS, *formVariant, *schemaVersion, *namespacePath;
  int lastPosition, pageTemplate;
  const char* printTemplate;
  int firstPosition, pit28BVariant, pitOEdition, pitDEdition, pit2KEdition, wzVariant;
};
inline constexpr Variant kVariant = {"PIT-28(24)",  "PIT-28S(23)", "PIT-28 (24)", "PIT28S (23)",
                                     "24",          "1-0E",        "/wzor/2022/01/10/11216/",
                                     233,           673,           "PIT28_24",
                                     19,            18,            26,
                                     7,             5,             0};
inline constexpr int kLastTaxYear = 2021;

// The main page: every value under its form position and the chain from
// the revenue by rate to the amount for the public-benefit organisation.
class PIT28Pg : public pit28::PageCommon {
 public:
  PIT28Pg() {
    TaxYear = kLastTaxYear;
    ExemptionKind = 2;
  }

  std::array<CRatio, kColumns> Proportions{};  // positions 61..69

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }

  // Filling: the rental revenue over the threshold goes to 12,5 %.
  void ApplyRentalThreshold(CAmount threshold);
  // Filling: a PIT-28/B row's owner part joins the partnership revenue.
  void TakeRow(const PartnershipRow& row);
  // Filling: the first 100 000,00 zł at 12,5 % to 8,5 %, own business
  // first, then the rows (and the partnership revenue with them).
  void ApplyRate125Limit();
  // Filling: the revenue by slot into the own and partnership positions
  // (slots 7 and 8 are not on this form).
  void TakeRevenueByRate();
  // Filling: the month records; a month counts from state 2 (1 before
  // 2018), December's payment never.
  void TakeMonthData(const Pit28Data& data);
  void TakeOverYearData(const Pit28YearTotals& totals, bool takeOver);

  void RecalcTotals(bool show);
  void RecalcDeductions(bool show);
  void RecalcWzIncrease(bool show, bool chain);
  void RecalcETollRelief(bool show);
  void RecalcWzDecrease(bool show);
  void RecalcChangedRevenue(bool show);
  void RecalcTaxByRate(bool show);
  void RecalcLumpSum(bool show);
  void RecalcTaxDue(bool show);
  void RecalcPayment(bool show);
  void RecalcOppAmount(bool show);

  // 0 when valid, else the control to focus after the message.
  int ValidateMainPage();
  bool HasHousingDeductions() { return !P(82).IsZero() || N().HasHousingAmounts(); }
  // The writer's sign checks: own, partnership, rental; true after the message.
  bool CheckRevenueSigns() const;

  // PozycjeSzczegolowe; false after string 11105 when the running counter
  // misses the last position.
  bool WritePositions(XmlElemRef& into, const pit28::AttachFlags& flags) const;
  // The positions of a stored document; numbers beyond the last position
  // are ignored, texts kept whole, 212 (the months' sum) not read.
  void ReadPositions(const XmlElemRef& from);
  // The printed positions from 19 on (mode 0 the forms, 1 the list).
  void PrintPositionsInto(CMakeSth& out, int mode, const pit28::PrintCounts& counts) const;
  // Position 212: January to November.
  CAmount MonthsToNovember() const;

  // 1 % of the tax due cut down to 10 groszy.
  static CAmount OppAmountOf(CAmount taxDue);

 private:
  CAmount BusinessRevenue() const { return P(26) + P(34); }
  CAmount ColumnRevenue(int column) const { return P(41 + column); }
  CAmount ShareOfT(CAmount amount, int businessColumn) const;

  std::array<CAmount, kLastPosition + 1> pos_{};
};

}  // namespace PIT28_24
