#pragma once

#include "base/amount/amount.h"
#include "pit36l/flat/numberedpage.h"

namespace PIT36L16 {

inline constexpr int kPositions = 190;

namespace ctl {
inline constexpr int kExempt = 6811, kLosses = 6813, kSocial = 6815, kSocialAbroad = 6816, kHealthAbroad = 6833;
}  // namespace ctl

// The main page of PIT-36L (16) and (17), tax years 2019 and 2020, as a
// model: every amount under its number in (17) (the (16) form numbers them
// through NumberIn), the yearly sums deducted in the advances as the floors
// of the losses and social contributions and the health contributions off
// the tax, and the chain from PIT/B to the organisation's 1 %: the foreign
// part of the contributions, PIT/BR's qualified costs, the bad debts of
// 2020 and the health contributions capped by the tax are this edition's.
class PIT36LPg : public flat::InTurnPage {
 public:
  PIT36LPg();

  // The chain's own steps; changed as InTurnPage's.
  void RecalcDeductions(bool show, int changed = 0) override;
  void RecalcQualifiedCosts(bool show);
  void RecalcIncomeToTax(bool show);
  void RecalcTax(bool show);
  // An edit of the page: the deductions (32, 34, 35, the foreign social
  // contributions 36, PIT/BR's costs 39), the additions 66 and the taxes
  // of the settlement (131-133, 135).
  void Enter(int position, CAmount a);

  void OnTaxChanged() override { RecalcTax(true); }
  void OnWzChanged() override { RecalcIncomeToTax(true); }

  int Validate(int variant) override;

  bool WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const override;
  void ReadPositions(const XmlElemRef& from, int variant) override;
  void PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const override;
};

}  // namespace PIT36L16
