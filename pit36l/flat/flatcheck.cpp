/*
 * Compares a stored flat-rate return with one filled afresh from the books and copies the fresh
 * values into it once the user agrees. The steps depend on each other: FillFresh makes the fresh
 * return, Compare lists the differences and remembers some of them, and Update relies on what
 * Compare remembered. The parts that vary by edition are reached through virtual methods.
 */
#include "pit36l/flat/flatcheck.h"

#include "base/app/desktop.h"
#include "base/text/caseless.h"
#include "base/text/identifiers.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"

namespace flat {

// Only the business sources reach the fill; the other two lists are collected because the call
// returns all three.
bool FillFromBooksNow(FlatReturn& fresh) {
  CIncomeSrcList0 notKept, business, other;
  if (!CollectIncomeSources(fresh.Owner, fresh.TaxYear(), notKept, business, other, nullptr)) return false;
  return fresh.FillNewReturn(business, false);
}

// Must do no more than bind the references: EditionCheck passes its own fresh_ member here before
// that member has been constructed.
FlatCheck::FlatCheck(FlatReturn& stored, FlatReturn& fresh, const CheckPlaces& places, FreshFiller fill)
    : stored_(stored), fresh_(fresh), places_(places), fill_(std::move(fill)) {}

bool FlatCheck::FillFresh() {
  WaitCursorScope wait;
  // A stored answer of 0 becomes -1 like a negative one, so the fill starts from 1 or -1 and never
  // from 0.
  fresh_.ShareAnswer = stored_.ShareAnswer > 0 ? 1 : -1;
  fresh_.Persons[0] = stored_.Persons[0];
  fresh_.TaxOfficeCode = stored_.TaxOfficeCode;
  fresh_.TaxOfficeName = stored_.TaxOfficeName;
  // Runs after the taxpayer and office are copied and before the fill, so an edition can still
  // override them. AfterFill is not reached when the fill fails.
  PrepareFresh();
  if (!fill_(fresh_)) return false;
  AfterFill();
  return true;
}

bool TaxpayerItem::Differs(std::int32_t ownerId, int taxYear, const TaxpayerIdFields& me,
                           const std::string& officeName, const std::string& officeCode) {
  OwnerRecord record;
  // Without an owner record there is nothing to compare with, so the item is not listed and Update
  // later leaves the taxpayer alone.
  if (ownerId == 0 || !record.Load(ownerId)) return false;
  owner_ = HubOwner::FromRecord(record, taxYear);
  TaxOfficeRecord office;
  if (!owner_.taxOffice.empty() && FindTaxOfficeByCode(office, owner_.taxOffice)) officeCode_ = office.Code();
  // The owner's NIP is stripped to digits first, so hyphens in the record make no difference. An
  // owner without an office does not count as a difference, and the code is compared only when the
  // office was found.
  return me.nip != DigitsOnly(owner_.nip) || me.firstName != owner_.firstName || me.lastName != owner_.lastName ||
         me.birthDate != owner_.birthDate.ToPacked() ||
         (!owner_.taxOffice.empty() && !SameIgnoringAsciiCase(officeName, owner_.taxOffice)) ||
         (!officeCode_.empty() && officeCode != officeCode_);
}

void TaxpayerItem::TakeOwner(TaxpayerIdFields& me) const {
  me.nip = DigitsOnly(owner_.nip);
  me.firstName = owner_.firstName;
  me.lastName = owner_.lastName;
  me.birthDate = owner_.birthDate.ToPacked();
}

uptodate::Findings FlatCheck::Compare() {
  uptodate::Findings f;
  taxpayer_.Compare(stored_, stored_.TaxYear(), f);
  const FlatPage &s = stored_.MainPage(), &n = fresh_.MainPage();
  const auto mark = [](const FlatPage& p, int at) { return p.Mark.at(static_cast<std::size_t>(at)); };
  // Two marks make one item. The result is kept because Update copies the marks only when it is
  // true.
  way_ = mark(s, places_.quarterlyMark) != mark(n, places_.quarterlyMark) ||
         mark(s, places_.simplifiedMark) != mark(n, places_.simplifiedMark);
  if (way_) f.items.push_back({"sposób wpłacania zaliczek", false, false});
  CompareMiddle(f);
  const auto differs = [this](int at) { return StoredAt(at) != FreshAt(at); };
  if (differs(places_.lostDeductions))
    f.items.push_back({"kwoty odliczeń, do których utracono prawo", true, false});
  if (differs(places_.businessAdvances) || s.Due != n.Due) f.items.push_back({"zaliczki należne", true, false});
  if (s.Paid != n.Paid) f.items.push_back({"zaliczki zapłacone", true, false});
  if (s.Interest != n.Interest) f.items.push_back({"odsetki wg art.22e", true, false});
  if (differs(places_.paidAdvances)) f.items.push_back({"zaliczki wpłacone", true, false});
  return f;
}

bool FlatCheck::Update() {
  FlatPage &s = stored_.MainPage(), &n = fresh_.MainPage();
  // Relies on the owner data that Compare loaded, so Compare must have run first.
  taxpayer_.Update(stored_);
  if (way_)
    for (int at : {places_.quarterlyMark, places_.simplifiedMark})
      s.Mark.at(static_cast<std::size_t>(at)) = n.Mark.at(static_cast<std::size_t>(at));
  UpdateMiddle();
  for (int at : {places_.lostDeductions, places_.businessAdvances, places_.paidAdvances}) StoredAt(at) = FreshAt(at);
  s.Due = n.Due;
  s.Paid = n.Paid;
  s.Interest = n.Interest;
  // Comes last, so that the sums are worked out from the copied marks, middle part, advances and
  // interest together.
  s.RecalcAllAndAccount();
  return true;
}

void TakePitB(PITB17Pg& b, PITB17Pg& nb, bool ownActivity, bool partnerships) {
  if (ownActivity) {
    b.ownActivity = nb.ownActivity;
    b.ownRevenueFilled = nb.ownRevenueFilled;
    b.ownRevenue = nb.ownRevenue;
    b.ownCosts = nb.ownCosts;
  }
  if (partnerships) {
    // The rows are moved, not copied, so the fresh page has none afterwards and cannot be compared
    // again.
    b.rows = std::move(nb.rows);
    nb.rows.clear();
  }
  if (ownActivity || partnerships) {
    // The totals cover both own activity and partnerships, so a change in either one takes all of
    // them before the recalculation.
    b.totalRevenue = nb.totalRevenue;
    b.totalCosts = nb.totalCosts;
    b.d1Income = nb.d1Income;
    b.d1Loss = nb.d1Loss;
    b.Recalc();
  }
}

bool RunCheck(FlatCheck& check) {
  // Cancel after a failed fresh fill opens the return as stored too.
  return uptodate::Run(check, uptodate::Pit36LWording()) == uptodate::Outcome::Updated;
}

}  // namespace flat
