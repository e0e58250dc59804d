#include "pit36/edition27/pit36return27.h"

#include "base/msgbox/msgbox.h"
#include "pit36/edition27/section27.h"

namespace PIT36_27 {

Return::Return(std::int32_t owner, std::int16_t year)
    : PIT36_29::Return(owner, year), wz1{WZ1_Pg(owner), WZ1_Pg(owner)} {
  formVariant = static_cast<std::uint8_t>(VariantOfYear(year));
  for (int p = 0; p < 2; ++p) {
    wz1[p].SetPerson(&persons[p]);
    wz1[p].variant = 2;  // presents itself as PIT/WZ
    wz1[p].SetHost(this);
  }
  SetAttachmentEditions();
}

void Return::SetAttachmentEditions() {
  PIT36_29::Return::SetAttachmentEditions();
  const Variant& row = Row();
  const auto year = static_cast<std::uint16_t>(taxYear);
  for (int p = 0; p < 2; ++p) {
    pitB[p].variant = static_cast<std::uint8_t>(row.pitB);
    pitM[p].variantIndex = row.pitM;
    pitZG[p].variantIndex = row.pitZG;
    wz1[p].formVariant = static_cast<std::uint8_t>(row.pitWZ);
    wz1[p].taxYear = year;
  }
  pitO.edition = row.pitO;
  pitD.variantIndex = row.pitD;
  pit2K.variantIndex = row.pit2K;
}

void Return::RecalcIncomeDeductions(bool show) {
  M(7210) = DeductFromJointIncome() + M(7123) + M(7124);
  RecalcLossSection(show);
}

void Return::RecalcLossSection(bool show) {
  if (Is28()) {
    const WzSums sums[2] = {wz1[0].sums, wz1[1].sums};
    RecalcBadDebtBlock(mainPage.v, sums, PersonCount());
  } else {
    M(7137) = M(7210);
  }
  RecalcTaxBase(show);
}

void Return::PrepareBusinessLoss(int p) {
  const LossSplit split = SplitBusinessLoss(S(p).v.Get(7044), M(7121 + p), formVariant);
  M(7125 + p) = split.decrease;
  M(7129 + p) = split.left;
  M(7123 + p) = split.baseIncrease;
}

bool Return::UsesHousingRelief() const { return !M(7113).IsZero() || !mainPage.pitDTaxRelief.IsZero(); }

bool Return::ValidatePersonAttachments(int p, PIT36_29::Focus& focus) {
  using PIT36_29::Page;
  const bool wz = PitWzPageCount(p) > 0;
  if (pitB[p].GetPageCount() > 0) {
    if (const int c = pitB[p].Validate()) {
      focus = {Page::PitB, p, c};
      return false;
    }
    // PIT/WZ shows its own message.
    if (wz && !wz1[p].Validate()) {
      focus = {Page::PitWZ, p, 0};
      return false;
    }
  } else if (wz) {
    MsgBox("Jeśli załącznik PIT/WZ jest wypełniony, to musi też być wypełniony załącznik PIT/B", MB_OK | MB_ICONEXCLAMATION);
    focus = {Page::PitB, p, 0};
    return false;
  }
  if (pitZG[p].CountCountries() > 0)
    if (const int c = pitZG[p].Validate()) {
      focus = {Page::PitZG, p, c};
      return false;
    }
  return true;
}

std::unique_ptr<PIT36_29::Return> Return::Scratch(std::int32_t owner, std::int16_t year) const {
  return std::make_unique<Return>(owner, year);
}

bool Return::FillPitWz(int p, const CIncomeSrcList0& books) { return !Is28() || wz1[p].FillFromBooks(books); }

void Return::CopyPitWzSums(PIT36_29::Return& into) const {
  // Scratch returns are of this edition.
  auto& same = static_cast<Return&>(into);
  for (int p = 0; p < 2; ++p) same.wz1[p].sums = Is28() ? wz1[p].sums : WzSums{};
}

}  // namespace PIT36_27
