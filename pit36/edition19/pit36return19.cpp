#include "pit36/edition19/pit36return19.h"

#include "pit36/uptodate/uptodate.h"

namespace PIT36_19 {

namespace {
bool Fails(PIT36_29::Focus& focus, PIT36_29::Page page, int person, int control) {
  focus = {page, person, control};
  return false;
}
}  // namespace

Return::Return(std::int32_t owner, std::int16_t year, bool isEstate)
    : PIT36_29::Return(owner, year), estate(isEstate), pitUZ(owner, persons) {
  formVariant = static_cast<std::uint8_t>(VariantOfYear(year) > kLastVariant ? kLastVariant : VariantOfYear(year));
  for (int p = 0; p < 2; ++p) pitB12[p].SetOwner(owner, &persons[p]);
  SetAttachmentEditions();
}

void Return::SetAttachmentEditions() {
  PIT36_29::Return::SetAttachmentEditions();
  const Variant& row = Row();
  const auto year = static_cast<std::uint16_t>(taxYear);
  for (int p = 0; p < 2; ++p) {
    pitB12[p].variant = static_cast<std::uint8_t>(row.pitB);
    pitB12[p].taxYear = year;
    pitM[p].variantIndex = row.pitMZG;
    pitZG[p].variantIndex = row.pitMZG;
  }
  pitO.edition = static_cast<std::uint8_t>(row.pitO);
  // The estate's PIT-36S (26) has no child relief (PIT act art. 27f).
  pitO.estate = IsEstate();
  pitD.variantIndex = static_cast<std::uint8_t>(row.pitD);
  pit2K.variantIndex = static_cast<std::uint8_t>(row.pit2K);
  pitUZ.taxYear = year;
}

void Return::RecalcIncomeDeductions(bool show) {
  M(7137) = DeductFromJointIncome() + M(7123) + M(7124);
  RecalcTaxBase(show);
}

void Return::RecalcSpecialTax() {
  if (!HasR3()) {
    M(7194) = M(7195) = CAmount();
    PIT36_29::Return::RecalcSpecialTax();
    return;
  }
  for (int p = 0; p < 2; ++p) {
    const CAmount r1 = M(7186 + p), r23 = M(7188 + p) + M(7190 + p);
    M(7192 + p) = r23 < r1 ? (r1 - r23).Round(0) : CAmount();
    M(7194 + p) = r1 < r23 ? (r23 - r1).Round(0) : CAmount();
  }
  RecalcAmountDue();
}

void Return::RecalcRefund() {
  PIT36_29::Return::RecalcRefund();
  if (formVariant != 1) return;
  pitUZ.amountDue = M(7198);
  pitUZ.overpayment = M(7199);
  pitUZ.Recalc();
}

void Return::Notify(AttachNote note, const void* page, int person) {
  if (note != AttachNote::ChildReliefChanged || formVariant >= 2) {
    PIT36_29::Return::Notify(note, page, person);
    return;
  }
  if (formVariant == 1) {
    for (int p = 0; p < 2; ++p) pitUZ.differences[p] = pit36::Max0(pitO.childReliefFull[p] - pitO.AppliedReliefOf(p));
    pitUZ.Recalc();
  }
  Recalculated();
}

void Return::FollowContributions(int p) {
  if (formVariant != 1) {
    PIT36_29::Return::FollowContributions(p);
    return;
  }
  if (pitUZ.followsRecords[p]) pitUZ.contributions[p] = GetChildReliefContributions(p);
}

void Return::MarkFollowedContributions() {
  PIT36_29::Return::MarkFollowedContributions();
  if (formVariant != 1) return;
  const bool left = CAmount() < pitUZ.differences[0] + pitUZ.differences[1];
  for (int p = 0; p < 2; ++p)
    pitUZ.followsRecords[p] = left ? AmountEquals(pitUZ.contributions[p], GetChildReliefContributions(p))
                                   : pitUZ.contributions[p].IsZero();
}

bool Return::ShowsAttachment(PIT36_29::Page page, int person) const {
  switch (page) {
    case PIT36_29::Page::PitB: return BusinessPages(person) > 0;
    case PIT36_29::Page::PitM: return formVariant >= 3 && !(person == 0 && IsEstate());
    case PIT36_29::Page::PitZG: return formVariant >= 3;
    default: return true;
  }
}

bool Return::UsesHousingRelief() const { return !M(7112).IsZero() || !M(7158).IsZero(); }

bool Return::IsPitOUsed() const {
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7107).IsZero() || !M(7155 + p).IsZero()) return true;
  return formVariant != 0 && pitO.TaxReliefsExceedTax();
}

bool Return::HasAttachments() const {
  if (formVariant == 1 && pitO.TaxReliefsExceedTax()) return true;
  for (int p = 0; p < 2; ++p)
    if (pitB12[p].GetPageCount() > 0 || !pitM[p].IsEmpty() || pitZG[p].CountCountries() > 0) return true;
  return IsPitOUsed() || IsPitDAttached() || (mainPage.purpose > 0 && !justification.empty());
}

bool Return::ValidatePersonAttachments(int p, PIT36_29::Focus& focus) {
  using PIT36_29::Page;
  if (p == 0 && formVariant == 1 && pitO.TaxReliefsExceedTax())
    if (const int c = pitUZ.Validate()) return Fails(focus, Page::PitO, 0, c);
  if (pitB12[p].GetPageCount() > 0)
    if (const int c = pitB12[p].Validate()) return Fails(focus, Page::PitB, p, c);
  if (pitZG[p].CountCountries() > 0)
    if (const int c = pitZG[p].Validate()) return Fails(focus, Page::PitZG, p, c);
  return true;
}

// Scratch returns are of this edition.
bool Return::BusinessDiffers(int p, const PIT36_29::Return& fresh) const {
  const PITBPg &ours = pitB12[p], &theirs = static_cast<const Return&>(fresh).pitB12[p];
  return !uptodate::SameActivities(ours.activities, theirs.activities) ||
         !uptodate::SamePartnerships(ours.partnerships, theirs.partnerships);
}

void Return::TakeBusiness(int p, PIT36_29::Return& fresh) {
  PITBPg &ours = pitB12[p], &theirs = static_cast<Return&>(fresh).pitB12[p];
  if (!uptodate::SameActivities(ours.activities, theirs.activities)) {
    ours.ClearActivities();
    ours.activities = std::move(theirs.activities);
  }
  if (!uptodate::SamePartnerships(ours.partnerships, theirs.partnerships)) {
    ours.ClearPartnerships();
    ours.partnerships = std::move(theirs.partnerships);
  }
  ours.totalRevenue = theirs.totalRevenue;
  ours.totalCosts = theirs.totalCosts;
}

}  // namespace PIT36_19
