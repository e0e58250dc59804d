#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "pit36l/flat/flatpage.h"

namespace PIT36L18 {

inline constexpr int kPositions = 190;

namespace ctl {
inline constexpr int kNip = 4322, kBusinessRevenue = 6801, kExempt63b = 6811, kLossSources = 6812, kLosses = 6813,
                     kSocial = 6815, kResearch = 6897, kDecrease = 8375, kAdditionTitles = 6917, kR2 = 6845;
}  // namespace ctl

// The main page of PIT-36L (18), tax year 2021, as a model: every amount
// under its position number, the books' proposals, the incomes between the
// deductions, and the chain from the income to the organisation's 1 %.
class PIT36LPg : public flat::FlatPage {
 public:
  CAmount LossesFromBooks, SocialFromBooks, HealthFromBooks;  // health: deducted from the tax
  // The incomes between the deductions: before them, after the art. 21
  // exemption, after the losses, after the social contributions.
  CAmount Income, AfterExemption, AfterLosses, AfterSocial;

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }
  // What the edits 6811, 6813, 6815 hold.
  CAmount& Typed(int n) { return typed_.at(static_cast<std::size_t>(n)); }
  CAmount Typed(int n) const { return typed_.at(static_cast<std::size_t>(n)); }

  // The chain; changed: 3, 4, 5 for the edits 6811, 6813, 6815, 6 for
  // PIT/O, 0 from above.
  void RecalcIncome(bool show);
  void RecalcDeductions(bool show, int changed = 0);
  void RecalcResearch(bool show);
  void RecalcBase(bool show);
  void RecalcTax(bool show);
  void RecalcTaxDue(bool show);
  void RecalcToPay(bool show);
  void RecalcOpp(bool show);
  void EnterDeduction(int position, CAmount a);
  CAmount OppLimit() const;

  void RecalcAllAndAccount() override;
  void TakeMonths(const flat::AdvanceMonths& months) override;
  void OnPitBChanged() override { RecalcIncome(true); }
  void OnPitOIncomeChanged() override { RecalcDeductions(true, 6); }
  void OnTaxChanged() override { RecalcTaxDue(true); }
  void OnWzChanged() override { RecalcBase(true); }

  int Validate(int variant) override;
  bool NeedsPitO() const override { return !P(35).IsZero() || !P(71).IsZero(); }
  CAmount ResearchCosts() const override { return P(37); }
  CAmount PitIpTax() const override { return P(135); }
  CAmount BusinessRevenue() const override { return P(21); }
  CAmount ToPay() const override { return P(136); }

  bool WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const override;
  void ReadPositions(const XmlElemRef& from, int variant) override;
  void PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const override;

 private:
  Settlement SettlementOf() const;
  std::array<CAmount, kPositions> pos_{};
  std::array<CAmount, kPositions> typed_{};
};

}  // namespace PIT36L18
