#pragma once

#include "base/amount/amount.h"
#include "pit36l/flat/numberedpage.h"

namespace PIT36L18 {

inline constexpr int kPositions = 190;

namespace ctl {
inline constexpr int kExempt63b = 6811, kLosses = 6813, kSocial = 6815, kDecrease = 8375;
}  // namespace ctl

// The main page of PIT-36L (18), tax year 2021, as a model: every amount
// under its position number, the books' proposals, and the chain from the
// income to the organisation's 1 %: PIT/BR's qualified costs, PIT/WZ's
// bad debts with the decrease of the earlier years and the health
// contributions off the tax are this edition's.
class PIT36LPg : public flat::InTurnPage {
 public:
  PIT36LPg();

  void RecalcDeductions(bool show, int changed = 0) override;
  void RecalcResearch(bool show);
  void RecalcBase(bool show);
  void RecalcTax(bool show);
  void RecalcTaxDue(bool show);
  // An edit of a deduction (31, 33, 34) or of PIT/BR's costs (37).
  void EnterDeduction(int position, CAmount a);

  void OnTaxChanged() override { RecalcTaxDue(true); }
  void OnWzChanged() override { RecalcBase(true); }

  int Validate(int variant) override;

  bool WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const override;
  void ReadPositions(const XmlElemRef& from, int variant) override;
  void PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const override;
};

}  // namespace PIT36L18
