#pragma once

#include "pit36l/edition9/pit36lreturn.h"
#include "pit36l/flat/flatcheck.h"

namespace PIT36L09 {

// The check of a stored PIT-36L (9) to (15) or PIT-36LS (15) against the
// books now: besides the common items PIT/B (the activities or the
// partnerships) and the deductions the stored return gets with the floors
// the advances give now (a third return recomputed from the stored
// inputs). The floors reach the stored return only after Yes.
class UpToDateCheck : public flat::EditionCheck<PIT36LReturn> {
 public:
  UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill = flat::FillFromBooksNow);

 protected:
  void AfterFill() override;
  void CompareMiddle(uptodate::Findings& f) override;
  void UpdateMiddle() override;

 private:
  bool activities_ = false, partnerships_ = false;
};

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill = flat::FillFromBooksNow);

}  // namespace PIT36L09
