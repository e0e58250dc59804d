#include "pit36l/edition18/pit36luptodate.h"

namespace PIT36L18 {

namespace {
constexpr flat::CheckPlaces kPlaces{18, 19, 40, 25, 129};

// The stored return's inputs with the books' proposals of the fresh one,
// recomputed: what the deductions would become after an update.
void Recompute(const PIT36LReturn& stored, const PIT36LReturn& fresh, PIT36LReturn& into) {
  PIT36LPg& pg = into.Page;
  pg = stored.Page;
  pg.Owner = 0;
  pg.Person = &into.Persons[0];
  pg.pages = {&into.PitB, &into.PitZg, &into.PitO, &into.Wz};
  pg.LossesFromBooks = fresh.Page.LossesFromBooks;
  pg.SocialFromBooks = fresh.Page.SocialFromBooks;
  pg.HealthFromBooks = fresh.Page.HealthFromBooks;
  into.PitB.totalRevenue = stored.PitB.totalRevenue;
  into.PitB.totalCosts = stored.PitB.totalCosts;
  into.PitB.d1Income = stored.PitB.d1Income;
  into.PitB.d1Loss = stored.PitB.d1Loss;
  into.PitO.amounts = stored.PitO.amounts;
  into.Wz.sums = stored.Wz.sums;
  into.PitZg.CopyCountries(stored.PitZg);
  pg.RecalcAllAndAccount();
}
}  // namespace

UpToDateCheck::UpToDateCheck(PIT36LReturn& stored, flat::FreshFiller fill)
    : flat::FlatCheck(stored, fresh_, kPlaces, std::move(fill)),
      stored_(stored),
      fresh_(stored.Owner, static_cast<std::int16_t>(stored.TaxYear())) {}

void UpToDateCheck::CompareMiddle(uptodate::Findings& f) {
  const PITB17Pg &b = stored_.PitB, &nb = fresh_.PitB;
  ownActivity_ = b.ownActivity != nb.ownActivity || b.ownRevenue != nb.ownRevenue || b.ownCosts != nb.ownCosts;
  partnerships_ = !uptodate::SamePartnerships(b.rows, nb.rows, true);
  if (ownActivity_ || partnerships_) f.items.push_back({"PIT/B", false, false});
  PIT36LReturn recomputed(0, static_cast<std::int16_t>(stored_.TaxYear()));
  Recompute(stored_, fresh_, recomputed);
  const PIT36LPg &s = stored_.Page, &r = recomputed.Page;
  struct Compared {
    int position;
    const char* text;
  };
  static constexpr Compared kCompared[] = {{33, "straty z lat ubiegłych"},
                                           {34, "składki na ubezpieczenia społeczne"},
                                           {70, "składki na ubezpieczenie zdrowotne"},
                                           {38, "koszty kwalifikowane w roku podatkowym"}};
  for (const Compared& c : kCompared)
    if (s.P(c.position) != r.P(c.position)) f.items.push_back({c.text, true, false});
}

void UpToDateCheck::UpdateMiddle() {
  PIT36LPg &s = stored_.Page, &n = fresh_.Page;
  s.LossesFromBooks = n.LossesFromBooks;
  s.SocialFromBooks = n.SocialFromBooks;
  s.HealthFromBooks = n.HealthFromBooks;
  flat::TakePitB(stored_.PitB, fresh_.PitB, ownActivity_, partnerships_);
}

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  UpToDateCheck check(stored, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L18
