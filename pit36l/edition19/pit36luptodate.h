#pragma once

#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/flat/flatcheck.h"

namespace PIT36L19 {

// The check of a stored PIT-36L (19)/(20) against the books now: besides
// the common items the health refund 8531 (the fresh return's own,
// compared), the business income (not to be told while exempt revenue was
// filed), the partnerships and the three deductions the books propose (a
// stored amount below the books' is listed). The proposals and 8531 reach
// the stored return only after Yes.
class UpToDateCheck : public flat::EditionCheck<PIT36LReturn> {
 public:
  UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill = flat::FillFromBooksNow);

 protected:
  void PrepareFresh() override;
  void AfterFill() override;
  void CompareMiddle(uptodate::Findings& f) override;
  void UpdateMiddle() override;

 private:
  CAmount freshAddition_;
  int state_ = 0;  // business income: 0 current, 1 cannot be told, 2 changed
  bool partnerships_ = false;
};

// Run by the register's opening after reading: true when the return was
// updated.
bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill = flat::FillFromBooksNow);

}  // namespace PIT36L19
