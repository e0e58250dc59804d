#pragma once

#include "pit36l/flat/flatcheck.h"

namespace flat {

// The check of an edition that deducts in turn (an InTurnPage, whose page
// keeps the yearly sums of the advances as the books' proposals): besides
// the common items PIT/B as one item (the own activity, and the
// partnerships with the taxpayer's parts), and the deductions the stored
// return would have with the books' proposals (a third return recomputed
// from the stored inputs): the losses, the social and health
// contributions, PIT/BR's costs deducted in the year. The proposals reach
// the stored return only after Yes.
template <class Return>
class RecomputedCheck : public EditionCheck<Return> {
 public:
  RecomputedCheck(Return& stored, FreshFiller fill)
      : EditionCheck<Return>(stored, CheckPlacesOf(stored.Page.Places()), std::move(fill), stored.Owner,
                             static_cast<std::int16_t>(stored.TaxYear())) {}

 protected:
  using EditionCheck<Return>::stored_;
  using EditionCheck<Return>::fresh_;

  void CompareMiddle(uptodate::Findings& f) override {
    const PITB17Pg &b = stored_.PitB, &nb = fresh_.PitB;
    ownActivity_ = b.ownActivity != nb.ownActivity || b.ownRevenue != nb.ownRevenue || b.ownCosts != nb.ownCosts;
    partnerships_ = !uptodate::SamePartnerships(b.rows, nb.rows, true);
    if (ownActivity_ || partnerships_) f.items.push_back({"PIT/B", false, false});
    Return recomputed(0, static_cast<std::int16_t>(stored_.TaxYear()));
    Recompute(recomputed);
    const PagePlaces& q = stored_.Page.Places();
    const struct {
      int position;
      const char* text;
    } compared[] = {{q.losses, "straty z lat ubiegłych"},
                    {q.social, "składki na ubezpieczenia społeczne"},
                    {q.health, "składki na ubezpieczenie zdrowotne"},
                    {q.research + 1, "koszty kwalifikowane w roku podatkowym"}};
    for (const auto& c : compared)
      if (stored_.Page.P(c.position) != recomputed.Page.P(c.position)) f.items.push_back({c.text, true, false});
  }
  void UpdateMiddle() override {
    auto &s = stored_.Page, &n = fresh_.Page;
    s.LossesFromBooks = n.LossesFromBooks;
    s.SocialFromBooks = n.SocialFromBooks;
    s.HealthFromBooks = n.HealthFromBooks;
    TakePitB(stored_.PitB, fresh_.PitB, ownActivity_, partnerships_);
  }

 private:
  // The stored return's inputs with the fresh one's proposals, recomputed:
  // what the deductions would become after an update.
  void Recompute(Return& into) const {
    auto& pg = into.Page;
    pg = stored_.Page;
    pg.Owner = 0;
    pg.Person = &into.Persons[0];
    pg.pages = {&into.PitB, &into.PitZg, &into.PitO, &into.Wz, &into.Wz1};
    pg.LossesFromBooks = fresh_.Page.LossesFromBooks;
    pg.SocialFromBooks = fresh_.Page.SocialFromBooks;
    pg.HealthFromBooks = fresh_.Page.HealthFromBooks;
    into.PitB.totalRevenue = stored_.PitB.totalRevenue;
    into.PitB.totalCosts = stored_.PitB.totalCosts;
    into.PitB.d1Income = stored_.PitB.d1Income;
    into.PitB.d1Loss = stored_.PitB.d1Loss;
    into.PitO.amounts = stored_.PitO.amounts;
    into.Wz.sums = stored_.Wz.sums;
    into.Wz1.sums = stored_.Wz1.sums;
    into.PitZg.CopyCountries(stored_.PitZg);
    pg.RecalcAllAndAccount();
  }

  bool ownActivity_ = false, partnerships_ = false;
};

}  // namespace flat
