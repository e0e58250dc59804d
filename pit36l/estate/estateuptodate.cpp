/*
 * Compares a stored estate return with one filled afresh from the records and, when asked, carries
 * the differences over. CheckUpToDate hands an UpToDateCheck to uptodate::Run, which drives it
 * through its overrides. FillFresh has to come before Compare, and Compare before Update, because
 * Compare sets the flags that tell Update which parts to copy.
 */
#include "pit36l/estate/estateuptodate.h"

#include "base/app/desktop.h"
#include "base/text/identifiers.h"
#include "ownertax/sourcelists.h"

namespace estate {

using namespace ctl;

namespace {

// Rows are compared pair by pair, so the same partnerships in another order count as a change.
bool SameRows(const std::vector<PITB17_C_Row>& stored, const std::vector<PITB17_C_Row>& fresh) {
  if (stored.size() != fresh.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const PITB17_C_Row &s = stored[i], &f = fresh[i];
    // DigitsOnly is applied to the fresh number alone, so the stored one is expected in that form
    // already. Shares are compared as formatted text; a difference that doesn't show there is
    // ignored.
    if (s.name != f.name || s.nip != DigitsOnly(f.nip) || s.share.FormatPercent(6) != f.share.FormatPercent(6) ||
        s.revenue != f.revenue || s.costs != f.costs || s.ownerRevenue != f.ownerRevenue ||
        s.ownerCosts != f.ownerCosts)
      return false;
  }
  return true;
}

}  // namespace

// Of PIT/B only the totals and the d3 amounts are taken, not the rows or the own activity, so the
// result serves for recomputing and not as a full copy.
void EstateReturn::TakeInputsOf(const EstateReturn& from) {
  variant = from.variant;
  SetAttachmentVariants(variant);
  values_ = from.values_;
  typed_ = from.typed_;
  Marks = from.Marks;
  PitB.totalRevenue = from.PitB.totalRevenue;
  PitB.totalCosts = from.PitB.totalCosts;
  PitB.d3Income = from.PitB.d3Income;
  PitB.d3Loss = from.PitB.d3Loss;
  PitO.amounts = from.PitO.amounts;
  Wz1.sums = from.Wz1.sums;
  Wz2.sums = from.Wz2.sums;
}

bool FillFromRecordsNow(EstateReturn& fresh) {
  CIncomeSrcList0 lump, general, rental;
  if (!CollectIncomeSources(fresh.Owner, fresh.TaxYear, lump, general, rental, nullptr)) return false;
  return fresh.FillNewReturn(general, false);
}

const uptodate::Wording& EstateWording() {
  static const uptodate::Wording w{{}, {}, {}, false, true};
  return w;
}

// Keeps a reference to stored, which must outlive the check. An empty fill would throw
// std::bad_function_call in FillFresh.
UpToDateCheck::UpToDateCheck(EstateReturn& stored, FreshFiller fill)
    : stored_(stored), fresh_(stored.family, stored.kind, stored.Owner, stored.TaxYear), fill_(std::move(fill)) {
  fresh_.StoredDeclId = stored.StoredDeclId;
}

bool UpToDateCheck::FillFresh() {
  WaitCursorScope wait;
  // Turns 0 into -1 as well, so the filler never meets a 0 here.
  fresh_.ShareAnswer = stored_.ShareAnswer > 0 ? 1 : -1;
  fresh_.Persons[0] = stored_.Persons[0];
  return fill_(fresh_);
}

void UpToDateCheck::CompareBusiness(uptodate::Findings& f) {
  const PITB17Pg &s = stored_.PitB, &n = fresh_.PitB;
  ownActivity_ = s.ownActivity != n.ownActivity || s.ownRevenue != n.ownRevenue || s.ownCosts != n.ownCosts;
  partnerships_ = !SameRows(s.rows, n.rows);
  if (ownActivity_ || partnerships_) f.items.push_back({"PIT/B", false, false});
}

// Section E as the stored inputs give it with the books' proposals now.
void UpToDateCheck::CompareDeductions(uptodate::Findings& f) {
  // A third return, so that trying the proposals leaves both stored_ and fresh_ untouched.
  EstateReturn again(stored_.family, stored_.kind, 0, stored_.TaxYear);
  again.StoredDeclId = stored_.StoredDeclId;
  again.TakeInputsOf(stored_);
  again.Proposal63a = fresh_.Proposal63a;
  again.ProposalLosses = fresh_.ProposalLosses;
  // Comes after the inputs and proposals are in place, since the values compared below are read
  // from its result.
  again.TakePitBTotals();
  if (!stored_.IsFlat() && again.V(kExempt63a) != stored_.V(kExempt63a))
    f.items.push_back({"dochód zwolniony wg art.21 ust.1 pkt 63a", false, false});
  if (again.V(kPastLosses) != stored_.V(kPastLosses)) f.items.push_back({"straty z lat ubiegłych", true, false});
  if (again.V(kBrDeducted) != stored_.V(kBrDeducted))
    f.items.push_back({"koszty kwalifikowane w roku podatkowym", true, false});
}

void UpToDateCheck::CompareAdvances(uptodate::Findings& f) {
  const EstateReturn &s = stored_, &n = fresh_;
  // The other forms have no position for kLostDeductions, so a difference there isn't listed.
  const bool lostShown = s.family == Family::Y2019 || s.variant == 0;
  if (lostShown && s.V(kLostDeductions) != n.V(kLostDeductions))
    f.items.push_back({"kwoty odliczeń, do których utracono prawo", true, false});
  if (s.V(kAdvance) != n.V(kAdvance) || s.MonthDue != n.MonthDue)
    f.items.push_back({"zaliczki należne", true, false});
  if (s.MonthPaid != n.MonthPaid) f.items.push_back({"zaliczki zapłacone", true, false});
  if (s.Interest != n.Interest) f.items.push_back({"odsetki wg art.22e", true, false});
  if (s.V(kAdvancesPaid) != n.V(kAdvancesPaid)) f.items.push_back({"zaliczki wpłacone", true, false});
}

uptodate::Findings UpToDateCheck::Compare() {
  uptodate::Findings f;
  taxpayer_.Compare(stored_, stored_.TaxYear, f);
  way_ = stored_.Mark(kQuarterly) != fresh_.Mark(kQuarterly);
  if (way_) f.items.push_back({"sposób wpłacania zaliczek", false, false});
  CompareBusiness(f);
  CompareDeductions(f);
  CompareAdvances(f);
  return f;
}

bool UpToDateCheck::Update() {
  EstateReturn &s = stored_, &n = fresh_;
  taxpayer_.Update(s);
  if (taxpayer_.Listed()) s.TaxOfficeEntry = s.TaxOfficeName;
  if (way_) s.Marks[kQuarterly] = n.Mark(kQuarterly);
  if (ownActivity_) {
    s.PitB.ownActivity = n.PitB.ownActivity;
    s.PitB.ownRevenueFilled = n.PitB.ownRevenueFilled;
    s.PitB.ownRevenue = n.PitB.ownRevenue;
    s.PitB.ownCosts = n.PitB.ownCosts;
  }
  if (partnerships_) {
    // Empties the rows of fresh_, which therefore must be filled again before another Compare.
    s.PitB.rows = std::move(n.PitB.rows);
    n.PitB.ClearPartnerships();
  }
  if (ownActivity_ || partnerships_) {
    s.PitB.totalRevenue = n.PitB.totalRevenue;
    s.PitB.totalCosts = n.PitB.totalCosts;
    s.PitB.d1Income = n.PitB.d1Income;
    s.PitB.d1Loss = n.PitB.d1Loss;
    s.PitB.Recalc();
  }
  // Copied without a flag; where the values are equal nothing changes.
  for (int c : {kLostDeductions, kAdvance, kAdvancesPaid}) s.V(c) = n.V(c);
  s.MonthDue = n.MonthDue;
  s.MonthPaid = n.MonthPaid;
  s.Interest = n.Interest;
  s.Proposal63a = n.Proposal63a;
  s.ProposalLosses = n.ProposalLosses;
  // Runs last, on the new totals and proposals, in the same way as CompareDeductions.
  s.TakePitBTotals();
  return true;
}

// Sets updated on every normal return; a refusal gives false for both.
bool CheckUpToDate(EstateReturn& stored, bool& updated, const FreshFiller& fill) {
  UpToDateCheck check(stored, fill);
  const uptodate::Outcome outcome = uptodate::Run(check, EstateWording());
  updated = outcome == uptodate::Outcome::Updated;
  return outcome != uptodate::Outcome::Refused;
}

}  // namespace estate
