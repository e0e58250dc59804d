#include "pit36/edition27/pit36return27.h"

#include "base/msgbox/msgbox.h"
#include "pit36/edition27/section27.h"

namespace PIT36_27 {

using pit36::Smaller;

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

void Return::RecalcSocial(int p, bool show, bool typing) {
  PIT36_29::SubjPg& s = S(p);
  s.v[7104] = Smaller(s.v[7104], s.incomeAfterLosses);
  s.v[7105] = Smaller(s.v.Get(7105), s.v[7104]);
  s.v[7106] = s.incomeAfterLosses - s.v[7104];
  if (!show) return;
  if (!typing) s.edit[7104] = s.v[7104];
  RecalcIncomeDeductions(true);
}

void Return::RecalcIncomeDeductions(bool show) {
  const int n = PersonCount();
  CAmount inc[2], total;
  for (int p = 0; p < n; ++p) total += inc[p] = S(p).v.Get(7106);
  // A person's deduction is capped at its own and at the joint income left.
  auto take = [&](int p, CAmount wanted) {
    const CAmount a = Smaller(wanted, Smaller(inc[p], total));
    inc[p] -= a;
    total -= a;
    return a;
  };
  for (int p = 0; p < 2; ++p) {
    pit36::Values& v = S(p).v;
    if (p >= n) {
      v[7107] = v[7201] = CAmount();
      continue;
    }
    pitO.SetIncome(p, Smaller(inc[p], total), false);
    v[7107] = take(p, pitO.IncomeTotalOf(p));
  }
  for (int p = 0; p < n; ++p) {
    pit36::Values& v = S(p).v;
    v[7201] = take(p, v.Get(7200));
    v[7202] = v.Get(7200) - v[7201];
  }
  // PIT/D's amounts: the second of a pair when a spouse files apart.
  const bool apart = pitD.splitMode == 2;
  M(7109) = Smaller(pitD.Get(apart ? 15 : 12), total);
  total -= M(7109);
  for (int p = 0; p < 2; ++p) M(7110 + p) = p < n ? take(p, S(p).additionalReductionBasis) : CAmount();
  M(7106) = total;
  pitDIncomeRelief = pitD.Get(apart ? 25 : 22);
  M(7113) = Smaller(total, pitDIncomeRelief);
  total -= M(7113);
  pitDIncomeReliefLeft = pitDIncomeRelief - M(7113);
  for (int p = 0; p < 2; ++p) M(7115 + p) = p < n ? take(p, S(p).sseBasis) : CAmount();
  M(7210) = total + M(7123) + M(7124);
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

CAmount Return::PersonDeduction(int p, int control) const {
  return control == 7110 || control == 7115 ? M(control + p) : S(p).v.Get(control);
}

namespace {
// The housing expenses against income the main page takes from PIT/D: the
// spouse's part when filing apart, else the pair's sum less what PIT/D
// clears.
CAmount HousingAgainstIncome(const PITDPg& d) {
  return d.splitMode == 2 ? d.Get(25) : d.Get(22) - d.Get(18);
}
}  // namespace

bool Return::HousingDiffers(const PIT36_29::Return& fresh) const {
  return HousingAgainstIncome(pitD) != HousingAgainstIncome(fresh.pitD);
}

void Return::TakeHousing(const PIT36_29::Return& fresh) {
  const CAmount amount = HousingAgainstIncome(fresh.pitD);
  if (pitD.splitMode == 2) {
    pitD.Set(25, amount);
    pitD.Set(22, pitD.Get(25) + pitD.Get(26));
  } else {
    pitD.Set(22, amount);
  }
  pitD.Set(20, pitD.Get(21) + pitD.Get(22));
  pitD.Set(19, pitD.Get(20) - pitD.Get(18));
  pitD.SetKind(fresh.pitD.Kind());
}

}  // namespace PIT36_27
