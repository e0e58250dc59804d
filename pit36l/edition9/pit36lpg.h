#pragma once

#include <array>
#include <cstdint>

#include "base/amount/amount.h"
#include "pit36l/flat/flatpage.h"

class PITBPg;

namespace PIT36L09 {

// Every amount of the page is kept under its number of (15); the three
// the earlier variants have beyond it under their own slots.
inline constexpr int kR3 = 160, kRMinusR1 = 161, kTax30e = 162, kSlots = 163;

// The number of a field (its number of (15), or a slot above) in the
// variant with index h; 0 when the variant has no such position.
int Number(int field, int h);
// The advance due of a month (0..11) in the variants before (15).
int MonthDueNumber(int month, int h);
// The months of (15): due and paid by row (months 0-11, 12 the totals).
int DueNumber15(int row);
int PaidNumber15(int row);

namespace ctl {
inline constexpr int kNip = 4322, kCorrection = 4318, kBusinessRevenue = 6801, kExempt = 6811, kLossSources = 6812,
                     kLosses = 6813, kDeceased = 6814, kSocial = 6815, kForeignSocial = 6816, kIkze = 6817,
                     kOther = 6818, kForeignHealth = 6833, kOtherTax = 6835, kR2 = 6845, kR3 = 6846;
}  // namespace ctl

// The main page of PIT-36L (9) to (15) and PIT-36LS (15) as a model: the
// positions, the floors the advances give (losses, social and health
// contributions), the incomes between the deductions and the twelve steps
// from the income to the organisation's 1 %.
class PIT36LPg : public flat::FlatPage {
 public:
  bool Estate = false;   // PIT-36LS (meaningful in (15))
  PITBPg* Business = nullptr;
  mutable int PrintMode = 0;  // 1 for the position list
  CAmount AdvanceLosses, AdvanceSocial, AdvanceHealth;
  CAmount TotalIncome, AfterExemption, AfterLosses, AfterDeceased, AfterSocial, AfterIkze;

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }
  // What the edits of the deductions (23, 25-27, 29, 30, 50) hold.
  CAmount& Typed(int n) { return typed_.at(static_cast<std::size_t>(n)); }
  CAmount Typed(int n) const { return typed_.at(static_cast<std::size_t>(n)); }
  bool Has(int field) const { return Number(field, VariantIndex) != 0; }

  // The chain; changed: the field whose edit was typed in (it keeps what
  // was typed), 0 from above.
  void RecalcFromPitB(bool show);
  void RecalcDeductions(bool show, int changed = 0);
  void RecalcIncomeToTax(bool show);
  void RecalcTax(bool show, int changed = 0);
  void RecalcAmountToPay(bool show);
  void RecalcOppAmount(bool show);
  void EnterDeduction(int field, CAmount a);
  CAmount OppLimit() const;
  bool HasBusiness() const;
  // R3 and (R2 + R3) - R1: the variants up to (13).
  bool HasR3() const { return VariantIndex <= 4; }

  void RecalcAllAndAccount() override { RecalcFromPitB(false); }
  void TakeMonths(const flat::AdvanceMonths& months) override;
  void OnPitBChanged() override { RecalcFromPitB(true); }
  void OnPitOIncomeChanged() override {}
  void OnTaxChanged() override { RecalcTax(true); }
  void OnWzChanged() override {}

  int Validate(int variant) override;
  bool NeedsPitO() const override { return false; }
  CAmount ResearchCosts() const override { return P(32); }
  CAmount PitIpTax() const override { return {}; }
  CAmount BusinessRevenue() const override { return P(13); }
  CAmount ToPay() const override { return P(114); }

  bool WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const override;
  void ReadPositions(const XmlElemRef& from, int variant) override;
  void PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const override;

 private:
  std::array<CAmount, kSlots> pos_{};
  std::array<CAmount, kSlots> typed_{};
};

}  // namespace PIT36L09
