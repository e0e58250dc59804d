#pragma once

#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/flat/flatcheck.h"

namespace PIT36L18 {

// The check of a stored PIT-36L (18) against the books now: besides the
// common items PIT/B as one item (the own activity, and the partnerships
// with the taxpayer's parts), and the deductions the stored return would
// have with the books' proposals (a third return recomputed from the
// stored inputs). The proposals reach the stored return only after Yes.
class UpToDateCheck : public flat::FlatCheck {
 public:
  UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill = flat::FillFromBooksNow);

 protected:
  void CompareMiddle(uptodate::Findings& f) override;
  void UpdateMiddle() override;
  CAmount& StoredAt(int position) override { return stored_.Page.P(position); }
  CAmount FreshAt(int position) override { return fresh_.Page.P(position); }

 private:
  PIT36LReturn& stored_;
  PIT36LReturn fresh_;
  bool ownActivity_ = false, partnerships_ = false;
};

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill = flat::FillFromBooksNow);

}  // namespace PIT36L18
