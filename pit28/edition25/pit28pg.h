#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/xml/xmlelemref.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/spouse.h"
#include "pit28/pagecommon.h"

class CMakeSth;

namespace PIT28_25 {

inline constexpr int kLastPosition = 260;
inline constexpr int kColumns = 11;          // k1..k11
inline constexpr int kBusinessColumns = 9;   // without the rental k3 and k7
inline constexpr std::int64_t kExemptCap = 85528;
inline constexpr std::int64_t kRate125Limit = 100000;

// The rate slot of each business column (positions 25..33 order).
inline constexpr std::array<int, kBusinessColumns> kSlotOfBusiness = {4, 3, 2, 5, 8, 6, 7, 1, 0};
// The column (0 = k1) of each business column.
inline constexpr std::array<int, kBusinessColumns> kColumnOfBusiness = {0, 1, 3, 4, 5, 7, 8, 9, 10};
// The rate of each column in ten-thousandths.
inline constexpr std::array<std::int16_t, kColumns> kColumnRate = {300,  550,  850,  850,  1000, 1200,
                                                                   1250, 1250, 1400, 1500, 1700};
inline constexpr int kSlot125 = 6;
inline constexpr int kSlot85 = 2;
// The 2 % of the lump-sum act's art. 12 ust. 1 (from 2016), on the form
// from PIT-28(27) (variant 3).
inline constexpr std::int16_t kRate2 = 200;

// The revenue at 2 % through the chain, a column beside the others (its
// positions in PIT-28(27)): no business revenue, so neither exempt (part C)
// nor lowered by the health contribution (F.2), but spread with the business
// in H, J and the deductions of part E. Zero in variants 0 to 2, which have
// no such column.
struct Rate2Column {
  CAmount revenue;          // 49, 50 and 51
  CRatio proportion;        // 75
  CAmount deduction;        // 108
  CAmount afterDeductions;  // 131
  CAmount increase;         // 146
  CAmount decrease;         // 159
  CAmount changed;          // 172
  CAmount earlierYears;     // 185
  CAmount base;             // 196, whole złoty
  CAmount tax;              // 211
  // The amount under its number in PIT-28(27) (49 to 51 the revenue; each
  // other is the number of its block's first position on the page), null for
  // any other number.
  const CAmount* At(int number) const;
  CAmount* At(int number) { return const_cast<CAmount*>(std::as_const(*this).At(number)); }
};

using pit28::Pit28Neighbours;

// The number in PIT-28(27) of a position as the page numbers it (PIT-28(26)'s
// numbering), 0 for one that edition has not.
int Position27(int page);

// The first 100 000,00 zł at 12,5 % moves to 8,5 %: own business first,
// then the PIT-28/B rows in order (editions 24 and 25).
void ApplyRate125Limit(PartnershipRow::Slots& ownRevenue, std::vector<PartnershipRow>* rows);

// The main page of edition 25: every value under its form position and the
// recomputation chain from the revenue by rate to the amount for the
// public-benefit organisation.
class PIT28Pg : public pit28::PageCommon {
 public:
  std::uint8_t ExemptRevenueEditable = 1;
  CAmount ExemptAdditions;
  std::array<CRatio, kColumns> Proportions{};  // positions 75..85
  Rate2Column Two;

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }

  // Filling: the rental revenue over the threshold goes to 12,5 %.
  void ApplyRentalThreshold(CAmount threshold);
  // Filling: the first 100 000,00 zł at 12,5 % moves to 8,5 %, own business
  // first, then the PIT-28/B rows in order.
  void ApplyRate125Limit();
  // Filling: the rows' parts become their before-exemption parts and the
  // partnership revenue.
  void TakeRowsBeforeExemption();
  // Filling: the month records (states below 2 give neither tax nor payment
  // nor exempt revenue).
  void TakeMonthData(const Pit28Data& data);
  // End of the filling (and a stored return taken over by the up-to-date
  // check): the sums start anew, the year's amounts are taken over when asked,
  // and the chain runs from its first step.
  void TakeOverYearData(const Pit28YearTotals& totals, bool takeOver);

  // The chain; each step calls the next.
  void RecalcTotals(bool show);
  void RecalcDeductions(bool show);
  void RecalcWzIncrease(bool show, bool chain);
  void RecalcHealthDeductions(bool show);
  void RecalcWzDecrease(bool show);
  void RecalcChangedRevenue(bool show);
  void RecalcTaxByRate(bool show);
  void RecalcLumpSum(bool show);
  void RecalcTaxDue(bool show);
  void RecalcPayment(bool show);
  void RecalcOppAmount(bool show);

  // 0 when the page may be printed or written, else the control to focus
  // after the message. The terminal (OK) and the organisation's amount (Yes)
  // may be corrected on the way.
  int ValidateMainPage(int variant);
  bool HasHousingDeductions() { return !P(100).IsZero() || N().HasHousingAmounts(); }
  // The writer's sign checks of the revenue by rate: true after the message.
  bool CheckRevenueSigns() const;

  // What the attachments add to the positions part.
  using AttachFlags = pit28::AttachFlags;
  // PozycjeSzczegolowe of the variant, numbered by the running counter; false
  // after string 11105 when the counter misses the variant's last position.
  bool WritePositions(XmlElemRef& into, int variant, const AttachFlags& flags) const;
  // The positions of a stored document; numbers beyond the variant's last
  // position and odd names are ignored, texts are kept whole.
  void ReadPositions(const XmlElemRef& from, int variant);
  // The same in the numbering of PIT-28(27) (variant 3), with the 2 %.
  void WritePositions27(XmlElemRef& into, const AttachFlags& flags) const;
  void ReadPositions27(const XmlElemRef& from);

  // The printed positions from 19 on (mode 0 the forms, 1 the list);
  // the attachments' page counts as the sheet knows them.
  using PrintCounts = pit28::PrintCounts;
  void PrintPositionsInto(CMakeSth& out, int mode, const PrintCounts& counts) const;
  // The same under the numbers of PIT-28(27), with the 2 %.
  void PrintPositions27(CMakeSth& out, int mode, const PrintCounts& counts) const;

  // 1,5 % of the tax due cut down to 10 groszy from the exact product.
  static CAmount OppAmountOf(CAmount taxDue);

  // The business revenue (own and partnerships') after the exemption.
  CAmount BusinessRevenue() const { return P(34) + P(44); }

 private:
  // What H and J spread over: the business and the 2 % revenue.
  CAmount SpreadRevenue() const { return BusinessRevenue() + Two.revenue; }
  CAmount ColumnRevenue(int column) const { return P(51 + column); }
  int CheckTerminal();
  int CheckOpp();
  int CheckRefundAccount() const;
  CAmount ShareOfT(CAmount amount, int column) const;

  std::array<CAmount, kLastPosition + 1> pos_{};
};

}  // namespace PIT28_25
