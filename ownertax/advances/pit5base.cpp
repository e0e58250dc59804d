#include "ownertax/advances/pit5base.h"

#include <cstdio>

#include "ledger/amounts.h"
#include "base/amount/amountrange.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "firms/address.h"
#include "firms/incomesources.h"
#include "firms/shares.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"

namespace {

using ledgeramount::Max0;
using ledgeramount::Min;

// The month whose advance is paid with the next one before 2012: November,
// for a quarterly payer the third quarter.
int DoubledMonth(int advanceKind) { return advanceKind == 2 ? 9 : 11; }

}  // namespace

bool BuildSourceLines(const CIncomeSrcList0& sources, int year, int month, bool decemberFlag,
                      bool withIds, CIncomeSrcList& lines, CAmount& revenue, CAmount& costs,
                      SumsToMonth* toMonth) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const IncomeSrcItem& item = sources[i];
    if (!item.HasShareUpTo(month)) continue;
    CAmount rev[12], cost[12];
    if (!LoadZrdStatRevenueCosts(item.id, year, rev, cost, item.isFirm != 0, decemberFlag))
      return false;
    IncomeSourceLine line;
    line.name = item.name;
    line.place = item.place;
    line.sharePercent = item.shares[static_cast<std::size_t>(month - 1)].FormatPercentComma();
    line.revenue = SumZrdStatIncome(rev, item.shares.data(), month);
    line.costs = SumZrdStatIncome(cost, item.shares.data(), month);
    if (toMonth)
      for (int m = 1; m <= month; ++m) {
        if (!item.HasShareUpTo(m)) continue;
        const std::size_t k = static_cast<std::size_t>(m - 1);
        toMonth->revenue[k] += m == month ? line.revenue : SumZrdStatIncome(rev, item.shares.data(), m);
        toMonth->costs[k] += m == month ? line.costs : SumZrdStatIncome(cost, item.shares.data(), m);
      }
    if (withIds) {
      line.nip = item.nip;
      line.regon = item.regon;
      for (int m = 0; m < month; ++m) {
        if (item.shares[static_cast<std::size_t>(m)].numerator == 0) continue;
        line.revenueWhole += rev[m];
        line.costsWhole += cost[m];
      }
    }
    revenue += line.revenue;
    costs += line.costs;
    // No advance is computed of a sum past the amount's range.
    AmountRangeCheck check;
    for (const CAmount* a : {&line.revenue, &line.revenueWhole})
      check.Whole(*a, [&] { return SourceSumName(item.name, false); });
    for (const CAmount* a : {&line.costs, &line.costsWhole})
      check.Whole(*a, [&] { return SourceSumName(item.name, true); });
    check.Whole(revenue, "Suma przychodów źródeł");
    check.Whole(costs, "Suma kosztów źródeł");
    if (check.Tell(SumsPeriodText(year, 1, month), "Zaliczka nie została obliczona.")) return false;
    lines.push_back(std::move(line));
  }
  return true;
}

bool PIT5Base::FiguresWhole(const char* consequence) const {
  const CAmount PIT5Base::*const figures[] = {
      &PIT5Base::middleClassRelief,    &PIT5Base::exemptIncome,
      &PIT5Base::businessLossDeducted, &PIT5Base::rentalLossDeducted,
      &PIT5Base::socialContrib,        &PIT5Base::healthContribFromIncome,
      &PIT5Base::art26Deductions,      &PIT5Base::housingExpenses,
      &PIT5Base::otherDeductions,      &PIT5Base::additionalReduction,
      &PIT5Base::zoneExemptIncome,     &PIT5Base::lossesTotal,
      &PIT5Base::incomeAfterDeductions, &PIT5Base::baseIncreases,
      &PIT5Base::reliefExemptIncome,   &PIT5Base::taxBase,
      &PIT5Base::taxOnBase,            &PIT5Base::healthContribFromTax,
      &PIT5Base::investmentRelief,     &PIT5Base::trainingRelief,
      &PIT5Base::otherTaxDeductions,   &PIT5Base::taxAfterDeductions,
      &PIT5Base::previousAdvancesDue,  &PIT5Base::advanceDue,
      &PIT5Base::advancesDueToDate,    &PIT5Base::decisionAmount,
      &PIT5Base::limitationUsedBefore, &PIT5Base::limitationUsedNow,
      &PIT5Base::advanceAfterLimitation, &PIT5Base::underpaymentCarried,
      &PIT5Base::inventoryLumpSum,     &PIT5Base::amountToPay,
      &PIT5Base::interest};
  for (const auto figure : figures)
    if ((this->*figure).IsNull()) {
      ShowTotalOutOfRange(isPit5 ? "Kwota zaliczki PIT-5" : "Kwota zaliczki PIT-5L",
                          FormatMonthYear(year, month), consequence);
      return false;
    }
  return true;
}

CAmount CarryUnderpayment(CAmount carried, int year, int n, int advanceKind, const AdvanceMonth& r) {
  CAmount due = r.advanceDue;
  if (year < 2012 && n == DoubledMonth(advanceKind)) due += r.advanceDue;
  const CAmount x = due - r.limitationUsedNow;
  if (r.flags & advanceflag::kPaidEntered) return carried + x - r.advancePaid;
  return carried + x > CAmount() ? CAmount() : carried + x;
}

void ComputeYearAdvances(int year, int advanceKind, const std::array<AdvanceMonth, 12>& months,
                         bool advances, YearAdvanceTable& out) {
  CAmount carried;
  for (int i = 0; i < 12; ++i) {
    const AdvanceMonth& r = months[static_cast<std::size_t>(i)];
    AdvanceRow& row = out[static_cast<std::size_t>(i)];
    row.interest = CAmount(r.interest).Round(0);
    if (!advances) continue;
    const int month = i + 1;
    row.due = CAmount(r.advanceDue).Round(0);
    CAmount x = r.advanceDue - r.limitationUsedNow;
    if (year < 2012) {
      if (month == 12) row.due = x = CAmount();
      if (month == DoubledMonth(advanceKind)) x += r.advanceDue;
    } else if (year <= 2018 && month == 12 && (r.flags & advanceflag::kPaysTaxInstead)) {
      row.due = x = CAmount();
    }
    if (!(r.flags & advanceflag::kPaidEntered)) {
      row.paid = x + carried;
      carried = carried + x > CAmount() ? CAmount() : carried + x;
    } else {
      row.paid = r.advancePaid;
      carried = carried + x - row.paid;
    }
    row.paid = Max0(row.paid);
  }
}

PackedDate AdvanceDueDate(int year, int month) {
  return month == 12 ? MakePackedDate(year + 1, 1, 20) : MakePackedDate(year, month + 1, 20);
}

std::string MonthPeriodText(int year, int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%02dM%02d", ((year % 100) + 100) % 100, month);
  return text;
}

CAmount ComputeAnnualMiddleClassRelief(CAmount income) {
  if (income < Zloty(68412) || Zloty(133692) < income) return CAmount();
  // (668 × I − 45 660 000.00) / 1700, above 102 588.00 (98 290 000.00 − 735 × I) / 1700.
  const CAmount numerator = income <= Zloty(102588) ? MultiplyAmountByInt(income, 668) - Zloty(45660000)
                                                 : Zloty(98290000) - MultiplyAmountByInt(income, 735);
  if (numerator.IsNull()) return numerator;
  return CAmount::FromRaw(numerator.GetRaw() / 1700).Round(2);
}

PIT5Base::PIT5Base(std::int32_t ownerId_, int year_, int month_, std::string name_, bool isPit5_)
    : isPit5(isPit5_), ownerId(ownerId_), year(year_), month(month_), name(std::move(name_)) {}

bool PIT5Base::GoOnWithoutMonths(const char* letter, const std::string& missing) {
  return MsgBox(FormatStringId(65274, {letter, missing}), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string PIT5Base::Caption() const {
  return name + (isPit5 ? " - PIT-5 za " : " - PIT-5L za ") + FormatMonthYear(year, month);
}

bool PIT5Base::HasComputationCommand() const { return !IsQuarterly() || IsQuarterEnd(); }

CAmount PIT5Base::DefaultAdvancePaid() const {
  CAmount x = advanceDue - limitationUsedNow;
  if (year < 2012) {
    if (month == 12) x = CAmount();
    if (month == DoubledMonth(advanceKind)) x += advanceDue;
  } else if (year <= 2018 && month == 12 && paysTaxInstead) {
    x = CAmount();
  }
  return Max0(x + underpaymentCarried);
}

AdvanceTransfer PIT5Base::MakeTransfer() const {
  AdvanceTransfer t;
  t.amount = Max0((paidEqualsComputed ? DefaultAdvancePaid() : GetAdvancePaid()) + inventoryLumpSum +
                  interest);
  t.date = AdvanceDueDate(year, month);
  t.officeName = taxpayer.taxOffice;
  t.payerAccount = taxpayer.bankAccount;
  t.payerName = taxpayer.firstName + " " + taxpayer.surname;
  t.payerAddress = JoinCommaSeparated(
      taxpayer.Town(), FormatStreetLine(taxpayer.Street(), taxpayer.House(), taxpayer.Flat()));
  t.nip = taxpayer.nip;
  t.pesel = taxpayer.pesel;
  if (IsQuarterly()) {
    char text[16];
    std::snprintf(text, sizeof text, "%02dK%02d", ((year % 100) + 100) % 100, (month - 1) / 3 + 1);
    t.period = text;
  } else {
    t.period = MonthPeriodText(year, month);
  }
  t.formSymbol = isPit5 ? "PIT-5" : "PIT-5L";
  return t;
}

std::uint8_t PIT5Base::Reliefs2022Byte() const {
  return static_cast<std::uint8_t>((returnRelief ? relief2022::kReturn : 0) |
                                   (familyRelief ? relief2022::kFamily : 0) |
                                   (workingPensionerRelief ? relief2022::kPensioner : 0));
}

void PIT5Base::SetReliefs2022(std::uint8_t bits) {
  returnRelief = bits & relief2022::kReturn;
  familyRelief = bits & relief2022::kFamily;
  workingPensionerRelief = bits & relief2022::kPensioner;
}

CAmount PIT5Base::InventoryIncome() const {
  const std::int16_t share = incomeShare == INT16_MIN ? 0 : incomeShare;
  return MulAmountByRatio(inventoryValue, CRatio(share)).Round(0);
}

void PIT5Base::RecalcInventoryLumpSum() {
  CAmount tax = InventoryIncome().MulDiv(1, 10);
  if (year >= 2006) tax.Round(0);
  inventoryLumpSum = tax;
  pit5xChecked = !inventoryValue.IsZero();
}

void PIT5Base::RecalcTaxBase(CAmount businessIncome, CAmount businessLoss) {
  taxBase = incomeAfterDeductions;
  if (CAmount() < businessIncome)
    taxBase += baseIncreases;
  else if (businessLoss < baseIncreases)
    taxBase += baseIncreases - businessLoss;
  reliefExemptIncome = AnyRelief2022() ? Min(taxBase, Zloty(85528)) : CAmount();
  taxBase -= reliefExemptIncome;
  taxBase.Round(0);
}

CAmount PIT5Base::RoundAdvance(CAmount amount) const { return amount.Round(year < 2006 ? 1 : 0); }

void PIT5Base::RecalcAdvanceDue() {
  const bool none = (year < 2012 && month == 12) || paysTaxInstead || (IsQuarterly() && !IsQuarterEnd());
  advanceDue = none ? CAmount() : RoundAdvance(Max0(taxAfterDeductions - previousAdvancesDue));
  advancesDueToDate = previousAdvancesDue + advanceDue;
}

void PIT5Base::RecalcLimitation() {
  CAmount used = Min(Max0(limitationEntry), advanceDue);
  used = Min(used, decisionAmount - limitationUsedBefore);
  limitationUsedNow = Max0(used);
}

void PIT5Base::RecalcAdvanceAfterLimitation() {
  advanceAfterLimitation = advanceDue - limitationUsedNow;
  amountToPay = advanceAfterLimitation + inventoryLumpSum;
}

void PIT5Base::DefaultFromEarlierMonths(bool monthSaved) {
  if (!monthSaved && CAmount() < lastDecisionAmount - limitationUsedBefore)
    limitationEntry = lastDecisionAmount - limitationUsedBefore;
  if (decisionNumber.empty() && decisionDate == 0 && decisionAmount.IsZero()) {
    decisionNumber = lastDecisionNumber;
    decisionDate = lastDecisionDate;
    decisionAmount = lastDecisionAmount;
  }
}
