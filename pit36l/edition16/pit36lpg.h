#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "pit36l/flat/flatpage.h"

namespace PIT36L16 {

inline constexpr int kPositions = 190;

namespace ctl {
inline constexpr int kNip = 4322, kBusinessIncome = 6801, kExempt = 6811, kLossSources = 6812, kLosses = 6813,
                     kSocial = 6815, kSocialAbroad = 6816, kHealthAbroad = 6833, kAdditionTitles = 6917, kR2 = 6845;
}  // namespace ctl

// The main page of PIT-36L (16) and (17), tax years 2019 and 2020, as a
// model: every amount under its number in (17) (the (16) form numbers them
// through NumberIn), the yearly sums deducted in the advances, the incomes
// between the deductions and the chain from PIT/B to the organisation's 1 %.
class PIT36LPg : public flat::FlatPage {
 public:
  // The sums deducted in the monthly advances: the floors of the losses
  // and social contributions, and the health contributions off the tax.
  CAmount LossesFromBooks, SocialFromBooks, HealthFromBooks;
  // The incomes between the deductions: before them, after the exemption,
  // after the losses, after the social contributions.
  CAmount Income, AfterExemption, AfterLosses, AfterSocial;

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }
  // What the edits 6811, 6813, 6815 hold.
  CAmount& Typed(int n) { return typed_.at(static_cast<std::size_t>(n)); }
  CAmount Typed(int n) const { return typed_.at(static_cast<std::size_t>(n)); }
  // A position's number in the page's variant.
  int Number(int position) const;

  // The chain; changed: 3, 4, 5 for the edits 6811, 6813, 6815, 6 for
  // PIT/O, 0 from above.
  void RecalcFromPitB(bool show);
  void RecalcDeductions(bool show, int changed = 0);
  void RecalcQualifiedCosts(bool show);
  void RecalcIncomeToTax(bool show);
  void RecalcTax(bool show);
  void RecalcToPay(bool show);
  void RecalcOpp(bool show);
  // An edit of the page: the deductions (32, 34, 35, the foreign social
  // contributions 36, PIT/BR's costs 39), the additions 66 and the taxes
  // of the settlement (131-133, 135).
  void Enter(int position, CAmount a);
  CAmount OppLimit() const;

  void RecalcAllAndAccount() override;
  void TakeMonths(const flat::AdvanceMonths& months) override;
  void OnPitBChanged() override { RecalcFromPitB(true); }
  void OnPitOIncomeChanged() override { RecalcDeductions(true, 6); }
  void OnTaxChanged() override { RecalcTax(true); }
  void OnWzChanged() override { RecalcIncomeToTax(true); }

  int Validate(int variant) override;
  bool NeedsPitO() const override { return !P(37).IsZero() || !P(71).IsZero(); }
  CAmount ResearchCosts() const override { return P(39); }
  CAmount PitIpTax() const override { return P(135); }
  CAmount BusinessRevenue() const override { return P(22); }
  CAmount ToPay() const override { return P(136); }

  bool WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const override;
  void ReadPositions(const XmlElemRef& from, int variant) override;
  void PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const override;

 private:
  Settlement SettlementOf() const;
  std::array<CAmount, kPositions> pos_{};
  std::array<CAmount, kPositions> typed_{};
};

}  // namespace PIT36L16
