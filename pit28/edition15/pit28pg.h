#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "ledger/datafile/pit28file.h"
#include "pit28/pagecommon.h"

class CMakeSth;

// Edition 15 of the lump-sum return: tax years up to 2020, ten variants.
namespace PIT28_15 {

// Columns in the rate-slot order of the years before 2021: 20, 17, 8,5,
// 5,5, 3, 10, 12,5 %, then the row's total.
inline constexpr int kColumns = 7;
inline constexpr int kTotal = 7;
inline constexpr int kRental85 = 2, kRental125 = 6;

// The page's values by row; the rows of rate columns hold the seven columns
// and the total, the months January to December.
enum class Row {
  Own, Partner, Rental, Total, DedCol, AfterDed, Dec, AfterDec, Inc, AfterInc, Taxed, Tax, Months,
  Losses, Social, SocialAbroad, PitO, AfterThree, Interest, AfterInterest, Housing, HousingNot, DedTotal,
  DecApplied, DecCarried, IncTotal, Additions, TaxAbroad, LumpSum, Health, HealthAbroad, PitOTax,
  AfterHealthPitO, HousingTax, HousingTaxNot, TaxDue, Exempt20, Paid, ToPay, Overpay, Opp, Count
};

// The main page of edition 15 as a model: the values by row, the chain of
// the variant and its checks.
class PIT28Pg : public pit28::PageCommon {
 public:
  PIT28Pg() { ExemptionKind = 2; }

  std::uint8_t CorrectionFlag = 0;  // variants 0 to 7: "&Korekta"
  std::array<CRatio, kColumns> Proportions{};
  CRatio ProportionSum;

  CAmount& V(Row row, int column = 0) { return values_.at(Index(row)).at(static_cast<std::size_t>(column)); }
  CAmount V(Row row, int column = 0) const { return values_.at(Index(row)).at(static_cast<std::size_t>(column)); }

  bool IsCorrection() const { return VariantIndex >= 8 ? Purpose > 0 : CorrectionFlag != 0; }
  bool HasHousingDeductions() { return !V(Row::Interest).IsZero() || N().HasHousingAmounts(); }

  // Filling: rental over the threshold to 12,5 % (from 2018); the revenue by
  // slot into the own and partnership rows (slots 0 to 5); the months.
  void ApplyRentalThreshold(CAmount threshold);
  void TakeRevenueByRate();
  void TakeMonthData(const Pit28Data& data);
  // The page load: the sums and proportions anew, the year's block when
  // asked, and the chain.
  void TakeOverYearData(const Pit28YearTotals& totals, bool takeOver);
  // The record of the year a variant 0 or 1 return keeps in the data file:
  // the totals given with what the page holds at their offsets.
  Pit28YearTotals CollectYearTotals(const Pit28YearTotals& from) const;

  void RecalcTotals(bool show);
  void RecalcDeductions(bool show);
  void RecalcWzDecrease(bool show, bool chain);
  void RecalcWzIncrease(bool show);
  void RecalcTaxByRate(bool show);
  void RecalcLumpSum(bool show);
  void RecalcTaxDue(bool show);
  void RecalcPayment(bool show);
  void RecalcOppAmount(bool show);

  // 0 when valid, else the control to focus after the message.
  int ValidateMainPage();
  // The writer's sign checks in slot order; true after the message.
  bool CheckRevenueSigns() const;

  // PozycjeSzczegolowe in the variant's numbering (PIT/D's housing expenses
  // and relief from the tax as the return uses them); false after string
  // 11105 when the numbering misses the variant's last position.
  bool WritePositions(XmlElemRef& into, int variant, const pit28::AttachFlags& flags, CAmount pitDHousing,
                      CAmount pitDRelief) const;
  // The positions of a stored document of the variant; numbers from 200 on
  // are ignored.
  void ReadPositions(const XmlElemRef& from, int variant);
  // The printed positions in the numbering of the page's variant (mode 0 the
  // forms, 1 the list, 2 the forms program).
  void PrintPositionsInto(CMakeSth& out, int mode, const pit28::PrintCounts& counts, CAmount pitDHousing,
                          CAmount pitDRelief) const;

  // 1 % of the tax due cut down to 10 groszy.
  static CAmount OppAmountOf(CAmount taxDue);

 private:
  static std::size_t Index(Row r) { return static_cast<std::size_t>(r); }
  CRatio Rate(int column) const;

  std::array<std::array<CAmount, 12>, static_cast<std::size_t>(Row::Count)> values_{};
};

}  // namespace PIT28_15
