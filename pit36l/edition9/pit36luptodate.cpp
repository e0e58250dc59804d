/*
 * Compares a stored return with a fresh one filled from the books and, once accepted, carries the
 * differences over. CompareMiddle keeps what differs in PIT/B in two flags and finds changed
 * deductions through a third, temporary return. UpdateMiddle relies on those flags, so it has to
 * come after the comparison.
 */
#include "pit36l/edition9/pit36luptodate.h"

namespace PIT36L09 {

namespace {
// The advances' way has no marks on these forms (slots never set).
constexpr flat::CheckPlaces kPlaces{0, 1, 35, 17, 108};

// The stored return's inputs with the floors of the fresh one, recomputed:
// what its deductions become after an update.
void Recompute(const PIT36LReturn& stored, const PIT36LReturn& fresh, PIT36LReturn& into) {
  PIT36LPg& pg = into.Page;
  // The page is copied whole, which brings the stored return's pointers with it; they are then
  // redirected to the parts of into, so that the recomputation works on those and not on stored.
  pg = stored.Page;
  pg.Owner = 0;
  pg.Person = &into.Persons[0];
  pg.Business = &into.Business;
  pg.pages = {&into.PitB, &into.PitZg, &into.PitO, &into.Wz};
  pg.AdvanceLosses = fresh.Page.AdvanceLosses;
  pg.AdvanceSocial = fresh.Page.AdvanceSocial;
  pg.AdvanceHealth = fresh.Page.AdvanceHealth;
  // PIT/B's totals stay the stored ones, so a changed deduction shows the effect of the new floors
  // and not of new income.
  into.Business.totalRevenue = stored.Business.totalRevenue;
  into.Business.totalCosts = stored.Business.totalCosts;
  into.PitZg.CopyCountries(stored.PitZg);
  pg.RecalcFromPitB(false);
}
}  // namespace

UpToDateCheck::UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill)
    : EditionCheck(stored, kPlaces, std::move(fill), stored.Owner, static_cast<std::int16_t>(stored.TaxYear()),
                   stored.IsEstate()) {}

void UpToDateCheck::AfterFill() {
  // Before (15) the months' paid advances are not on the form.
  if (stored_.Variant() < 6) fresh_.Page.Paid = stored_.Page.Paid;
}

void UpToDateCheck::CompareMiddle(uptodate::Findings& f) {
  const PITBPg &b = stored_.Business, &nb = fresh_.Business;
  activities_ = !uptodate::SameActivities(b.activities, nb.activities);
  partnerships_ = !uptodate::SamePartnerships(b.partnerships, nb.partnerships);
  if (activities_ || partnerships_) f.items.push_back({"PIT/B", false, false});
  PIT36LReturn recomputed(0, static_cast<std::int16_t>(stored_.TaxYear()), stored_.IsEstate());
  Recompute(stored_, fresh_, recomputed);
  const PIT36LPg &s = stored_.Page, &r = recomputed.Page;
  struct Compared {
    int field;
    const char* text;
  };
  static constexpr Compared kCompared[] = {{25, "straty z lat ubiegłych"},
                                           {27, "składki na ubezpieczenia społeczne"},
                                           {47, "składki na ubezpieczenie zdrowotne"},
                                           {33, "koszty kwalifikowane w roku podatkowym"}};
  // Field 33 is compared only from index 3, (12), as WritePositions does not write it for older
  // variants.
  for (const Compared& c : kCompared)
    if ((c.field != 33 || s.VariantIndex >= 3) && s.P(c.field) != r.P(c.field))
      f.items.push_back({c.text, true, false});
}

void UpToDateCheck::UpdateMiddle() {
  PIT36LPg &s = stored_.Page, &n = fresh_.Page;
  s.AdvanceLosses = n.AdvanceLosses;
  s.AdvanceSocial = n.AdvanceSocial;
  s.AdvanceHealth = n.AdvanceHealth;
  PITBPg &b = stored_.Business, &nb = fresh_.Business;
  // Only the list found different is replaced, but a difference in either brings both totals over,
  // so that they go with the lists.
  if (activities_) b.activities = nb.activities;
  if (partnerships_) b.partnerships = nb.partnerships;
  if (activities_ || partnerships_) {
    b.totalRevenue = nb.totalRevenue;
    b.totalCosts = nb.totalCosts;
  }
}

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  UpToDateCheck check(stored, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L09
