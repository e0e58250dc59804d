#include "pit36l/edition19/pit36luptodate.h"

namespace PIT36L19 {

namespace {
// The deductions typed on the page the fresh return starts from; the
// robotisation costs (48) are not carried over.
constexpr int kTypedDeductions[] = {39, 40, 41, 43, 44, 45, 46, 47};
}  // namespace

UpToDateCheck::UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill)
    : EditionCheck(stored, flat::CheckPlacesOf(stored.Page.Places()), std::move(fill), stored.Owner,
                   static_cast<std::int16_t>(stored.TaxYear())) {}

void UpToDateCheck::PrepareFresh() {
  for (int p : {23, 25, 27}) fresh_.Page.P(p) = stored_.Page.P(p);
  for (int p : kTypedDeductions) fresh_.Page.Typed(p) = stored_.Page.Typed(p);
  fresh_.PitO.amounts = stored_.PitO.amounts;
}

void UpToDateCheck::AfterFill() {
  // The fresh return's own refund is compared; its figures are recomputed
  // on the stored one so that the other items show their own changes.
  freshAddition_ = fresh_.Page.RefundAddition;
  fresh_.Page.RefundAddition = stored_.Page.RefundAddition;
  fresh_.Page.RecalcExempt(false);
}

void UpToDateCheck::CompareMiddle(uptodate::Findings& f) {
  PIT36LPg &s = stored_.Page, &n = fresh_.Page;
  if (freshAddition_ != s.RefundAddition)
    f.items.push_back({"doliczenia do dochodu wg art. 46 ust. 3a", true, false});
  PITB17Pg &b = stored_.PitB, &nb = fresh_.PitB;
  if (CAmount() < s.ExemptRevenue()) {
    state_ = 1;
    f.uncertain.push_back({});
  } else if (b.ownActivity == nb.ownActivity && b.ownRevenue == nb.ownRevenueFilled && b.ownCosts == nb.ownCosts) {
    state_ = 0;
    b.ownRevenueFilled = nb.ownRevenueFilled;
  } else {
    state_ = 2;
    f.items.push_back({"dochody z działalności na własne nazwisko", true, false});
  }
  partnerships_ = !uptodate::SamePartnerships(b.rows, nb.rows);
  if (partnerships_) {
    f.items.push_back({"dochody ze spółek", true, false});
  } else {
    b.rows = std::move(nb.rows);
    nb.rows.clear();
  }
  s.ExemptEditable = state_ == 0 && !partnerships_;
  f.incomeWarning = state_ != 0 || partnerships_;
  // A stored deduction above the books' proposal was typed on purpose.
  if (s.P(39) < n.P(39)) f.items.push_back({"straty z lat ubiegłych", true, false});
  if (s.P(40) < n.P(40)) f.items.push_back({"składki na ubezpieczenia społeczne", true, false});
  if (s.P(41) < n.P(41)) f.items.push_back({"składki na ubezpieczenie zdrowotne", true, false});
}

void UpToDateCheck::UpdateMiddle() {
  PIT36LPg &s = stored_.Page, &n = fresh_.Page;
  s.ExemptEditable = true;
  s.RefundAddition = freshAddition_;
  s.LossesFromBooks = n.LossesFromBooks;
  s.SocialFromBooks = n.SocialFromBooks;
  s.HealthFromBooks = n.HealthFromBooks;
  flat::TakePitB(stored_.PitB, fresh_.PitB, state_ != 0, partnerships_);
}

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  UpToDateCheck check(stored, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L19
