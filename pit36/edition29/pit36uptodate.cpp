#include <cstring>
#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxhub.h"
#include "pit36/common/uptodate.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/edition29/pit36return.h"

namespace PIT36_29 {

namespace {

bool SameRows(const PITB17Pg& a, const PITB17Pg& b) {
  if (a.rows.size() != b.rows.size()) return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const PITB17_C_Row &x = a.rows[i], &y = b.rows[i];
    if (x.name != y.name || DigitsOnly(x.nip) != DigitsOnly(y.nip) ||
        x.share.FormatPercent(6) != y.share.FormatPercent(6) || x.revenue != y.revenue || x.costs != y.costs ||
        x.ownerRevenue != y.ownerRevenue || x.ownerCosts != y.ownerCosts)
      return false;
  }
  return true;
}

bool AnyDiffers(const pit36::Values& a, const pit36::Values& b, int first, int count) {
  for (int c = first; c < first + count; ++c)
    if (a.Get(c) != b.Get(c)) return true;
  return false;
}

// "Wpłacone zaliczki" without the advances typed on the return.
CAmount PaidFromRecords(const Return& r) {
  CAmount paid = r.M(7181);
  for (int p = 0; p < 2; ++p) {
    for (int c : {7036, 7039, 7050, 7057, 7069, 7083}) paid -= r.S(p).v.Get(c);
    paid -= r.S(p).v.Get(7092);
  }
  return paid;
}

// The address texts, with the post office where the form carries it.
bool SameAddress(const SubjPg& ours, const SubjPg& theirs, bool postOffice) {
  return ours.address == theirs.address && (!postOffice || ours.postOffice == theirs.postOffice);
}

// The page whose address is the spouse's.
const SubjPg& SpouseHome(const Return& r) { return r.sameAddress ? r.S(0) : r.S(1); }

// The owner's address as the taxpayer's page keeps it; the country's name
// stays the return's unless the form carries the full address.
SubjPg OwnerHome(const Return& r, const HubOwner& o) {
  SubjPg s;
  s.address = {o.countryCode, o.country, o.voivodeship, o.county, o.commune,
               o.street,      o.house,   o.flat,        o.town,   o.postalCode};
  if (!r.FullAddress()) s.address.countryName = r.S(0).address.countryName;
  s.postOffice = o.postOffice;
  return s;
}

// The spouse of a joint return, or of one whose PIT/O or PIT/D names her,
// against the fresh return's; the others take the fresh identity silently.
bool SpouseDiffers(Return& r, const Return& a) {
  MainPg& m = r.mainPage;
  if (r.joint)
    return r.persons[1].Differs(a.persons[1], false) ||
           !SameAddress(SpouseHome(r), SpouseHome(a), r.FullAddress());
  if (r.IsPitOUsed() || r.IsPitDAttached() || m.pitDFiler == 2) {
    const bool differs = IsNipPeselEmpty(r.persons[1]) != IsNipPeselEmpty(a.persons[1]) ||
                         r.persons[1].Differs(a.persons[1], false) ||
                         (m.pitDFiler == 2 && m.spouseOffice != a.mainPage.spouseOffice);
    if (!differs && m.pitDFiler != 2) m.spouseOffice = a.mainPage.spouseOffice;
    return differs;
  }
  r.persons[1].Assign(a.persons[1]);
  m.spouseOffice = a.mainPage.spouseOffice;
  return false;
}

// The taxpayer of the owner's record against the return's: identity,
// address (not the estate's: the deceased's is not on its form) and office.
bool TaxpayerDiffers(const Return& r, const HubOwner& o, std::string& officeCode) {
  const TaxpayerIdFields& me = r.persons[0];
  const std::string ownerId = o.nip.empty() ? o.pesel : DigitsOnly(o.nip);
  const std::string ours = me.nip.empty() ? me.pesel : me.nip;
  bool differs = ownerId != ours || o.firstName != me.firstName || o.lastName != me.lastName ||
                 o.birthDate.ToPacked() != me.birthDate ||
                 (!r.Deceased() && !SameAddress(r.S(0), OwnerHome(r, o), r.FullAddress()));
  officeCode = r.mainPage.officeCode;
  if (!o.taxOffice.empty()) {
    differs = differs || strcasecmp(o.taxOffice.c_str(), r.mainPage.officeName.c_str()) != 0;
    TaxOfficeRecord office;
    if (FindTaxOfficeByName(office, o.taxOffice)) {
      officeCode = office.Code();
      differs = differs || officeCode != r.mainPage.officeCode;
    }
  }
  return differs;
}

}  // namespace

std::unique_ptr<Return> Return::Scratch(std::int32_t owner, std::int16_t year) const {
  return std::make_unique<Return>(owner, year);
}

void Return::CopyPitWzSums(Return& into) const {
  for (int p = 0; p < 2; ++p) into.pitWZ[p].sums = pitWZ[p].sums;
}

bool Return::BusinessDiffers(int p, const Return& fresh) const {
  const PITB17Pg &ours = pitB[p], &theirs = fresh.pitB[p];
  return ours.ownActivity != theirs.ownActivity || ours.ownRevenue != theirs.ownRevenue ||
         ours.ownCosts != theirs.ownCosts || !SameRows(ours, theirs);
}

void Return::TakeBusiness(int p, Return& fresh) {
  PITB17Pg &ours = pitB[p], &theirs = fresh.pitB[p];
  ours.ownActivity = theirs.ownActivity;
  ours.ownRevenue = theirs.ownRevenue;
  ours.ownCosts = theirs.ownCosts;
  if (!SameRows(ours, theirs)) {
    ours.ClearPartnerships();
    ours.rows = std::move(theirs.rows);
  }
  ours.Recalc();
}

namespace {

// The housing expenses against income the main page takes from PIT/D up to
// 2020: the taxpayer's part when the spouse files apart, else the pair's sum
// less what PIT/D clears.
CAmount HousingAgainstIncome(const PITDPg& d) { return d.splitMode == 2 ? d.Get(25) : d.Get(22) - d.Get(18); }

bool HousingDiffers(const Return& r, const Return& fresh) {
  if (!r.HousingOfPit5()) return HousingAgainstIncome(r.pitD) != HousingAgainstIncome(fresh.pitD);
  return r.pitDHousingFromPit5[0] != fresh.pitDHousingFromPit5[0] ||
         r.pitDHousingFromPit5[1] != fresh.pitDHousingFromPit5[1];
}

void TakeHousing(Return& r, const Return& fresh) {
  PITDPg& d = r.pitD;
  if (r.HousingOfPit5()) {
    for (int p = 0; p < 2; ++p) {
      r.pitDHousingFromPit5[p] = fresh.pitDHousingFromPit5[p];
      d.Set(25 + p, fresh.pitD.Get(25 + p));
    }
    d.Set(22, d.Get(25) + d.Get(26));
  } else if (d.splitMode == 2) {
    d.Set(25, HousingAgainstIncome(fresh.pitD));
    d.Set(22, d.Get(25) + d.Get(26));
  } else {
    d.Set(22, HousingAgainstIncome(fresh.pitD));
  }
  d.Set(20, d.Get(21) + d.Get(22));
  if (!r.HousingOfPit5()) d.Set(19, d.Get(20) - d.Get(18));
  d.SetKind(fresh.pitD.Kind());
}

// A person's deduction (7110, 7115): on the main page where the form has it
// there (the forms up to 2020), else on the person's page.
CAmount PersonDeduction(const Return& r, int p, int control) {
  return r.Layout().positions().PositionOf(true, 0, control) ? r.M(control + p) : r.S(p).v.Get(control);
}

}  // namespace

bool Return::CheckUpToDate() {
  const std::unique_ptr<Return> fresh = Scratch(ownerId, taxYear);
  Return& a = *fresh;
  // The fill never asks about the partnerships' shares.
  a.PartnershipAnswer() = PartnershipAnswer() < 1 ? -1 : 1;
  a.persons[0] = persons[0];
  a.S(0).address = S(0).address;
  a.S(0).postOffice = S(0).postOffice;
  std::uint8_t flatRate = 0, advancesKind = 0;
  GetOwnerPitParams(ownerId, taxYear, &flatRate, &advancesKind);
  CIncomeSrcList0 lumpSum, general, rental;
  if (!CollectIncomeSources(ownerId, taxYear, lumpSum, general, rental, nullptr)) return false;
  // Half-filled figures (a position past the amount's range among them) are
  // compared with nothing: OK opens the stored return as it is.
  if (!a.FillFromRecords(flatRate ? lumpSum : general, rental, false, joint))
    return MsgBox("Nie udało się sprawdzić aktualności zeznania",
                  MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
  // Checked against what bars the joint return now.
  jointRefusal = a.jointRefusal;
  if (joint != a.joint) {
    MsgBox("Zeznanie jest nieaktualne bo wspólne z małżonkiem, którego aktualnie podatnik nie ma.\nTrzeba (w oknie "
           "\"Podatek dochodowy\") ponownie przypisać małżonka lub utworzyć zeznanie na nowo, dla samego podatnika.",
           MB_OK | MB_ICONEXCLAMATION);
    return true;
  }
  for (int p = 0; p < PersonCount(); ++p) {
    SubjPg &s = S(p), &t = a.S(p);
    s.exemption63aBasis = t.exemption63aBasis;
    s.businessLossBasis = t.businessLossBasis;
    s.rentalLossBasis = t.rentalLossBasis;
    s.socialBasis = t.socialBasis;
    s.additionalReductionBasis = t.additionalReductionBasis;
    s.sseBasis = t.sseBasis;
    mainPage.healthBasis[p] = a.mainPage.healthBasis[p];
  }

  std::vector<pit36::ChangedItem> items;
  auto add = [&](std::string text, bool plural = false, bool feminine = false) {
    items.push_back({std::move(text), plural, feminine});
  };
  auto personal = [](const char* text, int p) { return std::string(text) + PersonGenitive(p); };
  // 1. The taxpayer.
  OwnerRecord ownerRecord;
  HubOwner owner;
  std::string officeCode;
  bool taxpayerChanged = false;
  if (ownerRecord.Load(ownerId)) {
    owner = HubOwner::FromRecord(ownerRecord, taxYear);
    taxpayerChanged = TaxpayerDiffers(*this, owner, officeCode);
    if (taxpayerChanged) add("dane podatnika", true);
  }
  // 2. The spouse (an estate has none).
  const bool spouseChanged = !Deceased() && SpouseDiffers(*this, a);
  if (spouseChanged) add("dane małżonka", true);
  // 3 to 5, per person; the way of the advances only where the form marks it.
  bool advancesForm[2] = {}, pitBChanged[2] = {};
  const bool advancesMarked = Layout().HasMark(6909);
  for (int p = 0; p < PersonCount() && advancesMarked; ++p) {
    advancesForm[p] = S(p).Mark(6909) != a.S(p).Mark(6909) || S(p).Mark(6910) != a.S(p).Mark(6910);
    if (advancesForm[p]) add(personal("sposób wpłacania zaliczek ", p));
  }
  for (int p = 0; p < PersonCount(); ++p) {
    pitBChanged[p] = BusinessDiffers(p, a);
    if (pitBChanged[p]) add(personal("PIT/B ", p));
  }
  for (int p = 0; p < PersonCount(); ++p)
    if (S(p).v.Get(7058) != a.S(p).v.Get(7058) || S(p).v.Get(7059) != a.S(p).v.Get(7059))
      add(personal("dochód z najmu ", p));
  // 6. The housing expenses.
  const bool housing = HousingDiffers(*this, a);
  if (housing) add("wydatki mieszkaniowe", true);
  // 7. The deductions as the refreshed bases give them, on scratch sheet B.
  {
    const std::unique_ptr<Return> scratch = Scratch(0, taxYear);
    Return& b = *scratch;
    b.formVariant = formVariant;
    b.joint = joint;
    b.mainPage.method = mainPage.method;
    b.M(7142) = M(7142);
    for (int p = 0; p < PersonCount(); ++p) {
      const SubjPg& s = S(p);
      SubjPg& t = b.S(p);
      for (int c : {7040, 7044, 7058, 7034, 7038, 7042, 7043, 7048, 7055, 7060, 7067, 7072, 7077, 7242, 7081, 7091,
                    7200})
        t.v[c] = s.v.Get(c);
      // The exemption of art. 21 ust. 1 pkt 63b and the deceased's loss as
      // typed: the income left for the compared deductions is this return's.
      for (int c : {7100, 7103}) t.v[c] = s.v.Get(c);
      t.exemption63aBasis = s.exemption63aBasis;
      t.businessLossBasis = s.businessLossBasis;
      t.rentalLossBasis = s.rentalLossBasis;
      t.socialBasis = s.socialBasis;
      t.additionalReductionBasis = s.additionalReductionBasis;
      t.sseBasis = s.sseBasis;
      b.mainPage.healthBasis[p] = mainPage.healthBasis[p];
      b.M(7121 + p) = M(7121 + p);
    }
    CopyPitWzSums(b);
    // The stored PIT/O and PIT/D as they stand: B computes sections F and G
    // as this return does, with the refreshed bases only.
    b.pitO = pitO;
    b.pitO.SetHost(&b);
    b.pitD = pitD;
    b.pitD.SetHost(&b);
    if (!b.RecalcAll("Aktualność zeznania nie została sprawdzona.")) return true;
    for (int p = 0; p < PersonCount(); ++p) {
      const pit36::Values &ours = S(p).v, &theirs = b.S(p).v;
      if (ours.Get(7099) != theirs.Get(7099))
        add(personal("dochód zwolniony wg art.21 ust.1 pkt 63a ", p));
      if (ours.Get(7102) != theirs.Get(7102)) add(personal("straty z lat ubiegłych ", p), true);
      if (!S(p).healthEditable) {
        if (ours.Get(7104) != theirs.Get(7104))
          add(personal("składki na ubezpieczenia społeczne ", p), true);
        if (M(7151 + p) != b.M(7151 + p))
          add(personal("składki na ubezpieczenie zdrowotne ", p), true);
      }
      if (Layout().positions().PositionOf(false, p, 7201) && ours.Get(7201) != theirs.Get(7201))
        add("koszty kwalifikowane w roku podatkowym", true);
      if (PersonDeduction(*this, p, 7110) != PersonDeduction(b, p, 7110))
        add(personal("dodatkowa obniżka ", p), false, true);
      if (PersonDeduction(*this, p, 7115) != PersonDeduction(b, p, 7115))
        add(personal("dochód zwolniony SSE ", p));
    }
  }
  // 8 to 12.
  for (int p = 0; p < PersonCount(); ++p)
    if (M(7121 + p) != a.M(7121 + p))
      add(std::string("kwoty odliczeń, do których utracił prawo ") + (p == 0 ? "podatnik" : "małżonek"), true);
  for (int p = 0; p < PersonCount(); ++p) {
    const pit36::Values &ours = S(p).v, &theirs = a.S(p).v;
    if (ours.Get(7045) != theirs.Get(7045) || ours.Get(7062) != theirs.Get(7062) || AnyDiffers(ours, theirs, 6991, 12))
      add(personal("zaliczki należne ", p), true);
  }
  for (int p = 0; p < PersonCount() && KeepsPaidMonths(); ++p)
    if (AnyDiffers(S(p).v, a.S(p).v, 7004, 12)) add(personal("zaliczki zapłacone ", p), true);
  for (int p = 0; p < PersonCount(); ++p)
    if (AnyDiffers(S(p).v, a.S(p).v, 6971, 12)) add(personal("odsetki wg art.22e ", p), true);
  if (PaidFromRecords(*this) != a.M(7181)) add("zaliczki wpłacone", true);

  if (items.empty()) return true;
  if (MsgBox(pit36::UpToDateQuestion(items), MB_YESNO | MB_ICONSTOP) != IDYES) return true;

  // The update.
  if (taxpayerChanged) {
    persons[0] = {DigitsOnly(owner.nip), owner.pesel, owner.firstName, owner.lastName, owner.birthDate.ToPacked()};
    if (!Deceased()) {
      const SubjPg home = OwnerHome(*this, owner);
      S(0).address = home.address;
      S(0).postOffice = home.postOffice;
    }
    mainPage.officeName = owner.taxOffice;
    mainPage.officeCode = officeCode;
  }
  if (spouseChanged) {
    persons[1].Assign(a.persons[1]);
    mainPage.spouseOffice = a.mainPage.spouseOffice;
    if (joint) {
      sameAddress = a.sameAddress;
      S(1).address = a.S(1).address;
      S(1).postOffice = a.S(1).postOffice;
    }
  }
  for (int p = 0; p < PersonCount(); ++p) {
    if (advancesForm[p]) {
      S(p).marks[6909] = a.S(p).marks[6909];
      S(p).marks[6910] = a.S(p).marks[6910];
    }
    if (pitBChanged[p]) TakeBusiness(p, a);
  }
  if (housing) TakeHousing(*this, a);
  const CAmount typed = M(7181) - PaidFromRecords(*this);
  for (int p = 0; p < PersonCount(); ++p) {
    SubjPg &s = S(p), &t = a.S(p);
    M(7121 + p) = a.M(7121 + p);
    if (!s.v.Get(7102).IsZero() && s.lossSources.empty()) s.lossSources = t.lossSources;
    for (int c : {7040, 7041, 7042, 7044, 7058, 7059, 7060, 7061, 7045, 7062}) s.v[c] = t.v.Get(c);
    for (int m = 0; m < 12; ++m) s.v[6971 + m] = t.v.Get(6971 + m);
    for (int line = 0; line < 13; ++line) {
      s.v[DueControl(line)] = t.v.Get(DueControl(line));
      s.v[PaidControl(line)] = t.v.Get(PaidControl(line));
    }
  }
  M(7181) = a.M(7181) + typed;
  updated = true;
  return RecalcAll("Zeznanie nie zostało zaktualizowane.");
}

}  // namespace PIT36_29
