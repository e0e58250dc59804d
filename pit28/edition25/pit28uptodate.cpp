#include "pit28/edition25/pit28uptodate.h"

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/caseless.h"
#include "base/text/identifiers.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxhub.h"
#include "pit28/edition25/pit28return.h"

namespace PIT28_25 {

std::string UpToDateQuestion(UpToDateFindings f) {
  if (f.items.empty()) {
    if (f.ownRevenue != 1) return {};
    return "Nie sposób stwierdzić czy przychody z działalności na własne nazwisko w zeznaniu są aktualne.\n"
           "Edycja ulg nie będzie możliwa bez aktualizacji ww. przychodów. Zaktualizować je?";
  }
  if (f.ownRevenue == 1) {
    f.items.push_back("być może przychody z działalności na własne nazwisko (nie sposób stwierdzić)");
    f.plural = true;
  }
  std::string text = "Zeznanie jest nieaktualne.\nZmienił";
  if (f.items.size() == 1) {
    if (f.plural) text += 'y';
    text += " się ";
    text += f.items[0];
    text += '.';
  } else {
    text += "y się:";
    for (const std::string& item : f.items) {
      text += "\n - ";
      text += item;
    }
    text += "\n";
  }
  text += "\nZaktualizować?";
  if (f.ownRevenue != 0 || f.partnershipsChanged)
    text += "\n\nUwaga: edycja ulg nie będzie możliwa bez aktualizacji przychodów.";
  return text;
}

namespace {

bool SameRows(const std::vector<PartnershipRow>& stored, const std::vector<PartnershipRow>& fresh) {
  if (stored.size() != fresh.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const PartnershipRow &s = stored[i], &f = fresh[i];
    if (s.name != f.name || s.nip != DigitsOnly(f.nip) || s.share.FormatPercent(2) != f.share.FormatPercent(2))
      return false;
    if (s.partnershipRevenue != f.partnershipRevenue) return false;
  }
  return true;
}

// The taxpayer's three PIT/D amounts: interest, housing, reliefs from the tax.
std::array<CAmount, 3> TaxpayerHousing(const PITDPg& d) {
  return {LumpSumInterest(d), LumpSumHousing(d), LumpSumHousingTax(d)};
}

}  // namespace

bool PIT28Return::CheckUpToDate() {
  WaitCursorScope wait;
  const int year = Page.TaxYear;
  PIT28Return fresh(Owner, static_cast<std::int16_t>(year));
  fresh.StoredDeclId = StoredDeclId;
  fresh.Page.IsPit28S = Page.IsPit28S;
  fresh.SplitShareRows = SplitShareRows > 0 ? 1 : -1;
  fresh.RentalRateThreshold = RentalRateThreshold;
  fresh.Persons[0] = Persons[0];
  {
    CIncomeSrcList0 lump, general, rental;
    if (!CollectIncomeSources(Owner, year, lump, general, rental, nullptr)) return false;
    if (!fresh.FillFromRecords(lump)) return false;
  }
  const CAmount freshAdditions = fresh.Page.ExemptAdditions;
  fresh.Page.ExemptAdditions = Page.ExemptAdditions;
  fresh.Page.RecalcTotals(false);
  Page.LossesFromBooks = fresh.Page.LossesFromBooks;
  Page.SocialContribFromBooks = fresh.Page.SocialContribFromBooks;
  Page.HealthContribFromBooks = fresh.Page.HealthContribFromBooks;

  UpToDateFindings f;
  auto add = [&f](const char* item, bool plural) {
    f.items.push_back(item);
    f.plural = f.plural || plural;
  };

  // The taxpayer.
  bool taxpayerChanged = false;
  HubOwner owner;
  std::string officeCode;
  OwnerRecord record;
  const bool ownerLoaded = record.Load(Owner);
  if (ownerLoaded) {
    owner = HubOwner::FromRecord(record, year);
    TaxOfficeRecord office;
    if (!owner.taxOffice.empty() && FindTaxOfficeByCode(office, owner.taxOffice)) officeCode = office.Code();
    const TaxpayerIdFields& me = Persons[0];
    const std::string storedId = me.nip.empty() ? me.pesel : me.nip;
    const std::string ownerId = owner.nip.empty() ? owner.pesel : DigitsOnly(owner.nip);
    taxpayerChanged = storedId != ownerId || me.firstName != owner.firstName || me.lastName != owner.lastName ||
                      me.birthDate != owner.birthDate.ToPacked();
    if (!Page.IsPit28S)
      taxpayerChanged = taxpayerChanged || Address.country != owner.countryCode || CountryName != owner.country ||
                        Address.voivodeship != owner.voivodeship || Address.county != owner.county ||
                        Address.commune != owner.commune || Address.street != owner.street ||
                        Address.house != owner.house || Address.flat != owner.flat ||
                        Address.locality != owner.town || Address.postalCode != owner.postalCode;
    if (!owner.taxOffice.empty() && !SameIgnoringAsciiCase(TaxOfficeName, owner.taxOffice)) taxpayerChanged = true;
    if (!officeCode.empty() && TaxOfficeCode != officeCode) taxpayerChanged = true;
    if (taxpayerChanged) add("dane podatnika", true);
  }

  // The spouse.
  bool spouseChanged = false;
  if (Page.PitDFiler == 2 || HasPitO() || HasPitD()) {
    const bool storedNone = IsNipPeselEmpty(Persons[1]), freshNone = IsNipPeselEmpty(fresh.Persons[1]);
    if (storedNone != freshNone || Persons[1].Differs(fresh.Persons[1], false)) {
      spouseChanged = true;
    } else if (Page.SpouseTaxOffice != fresh.Page.SpouseTaxOffice) {
      if (Page.PitDFiler == 2) spouseChanged = true;
      else Page.SpouseTaxOffice = fresh.Page.SpouseTaxOffice;
    }
    if (spouseChanged) add("dane małżonka", true);
  } else {
    Persons[1] = fresh.Persons[1];
    Page.SpouseTaxOffice = fresh.Page.SpouseTaxOffice;
  }

  if (Page.ExemptAdditions != freshAdditions) add("doliczenia do przychodu wg art. 21 ust. 2a", true);

  // Own business.
  if (CAmount() < Page.P(20) + Page.P(22) + Page.P(24)) {
    f.ownRevenue = 1;
  } else {
    bool same = true;
    for (int p = 25; p <= 33; ++p) same = same && Page.P(p) == fresh.Page.P(p);
    if (!same) {
      f.ownRevenue = 2;
      add("przychody z działalności na własne nazwisko", true);
    } else {
      for (int b = 0; b < kBusinessColumns; ++b) Page.OwnRevenueByRate[kSlotOfBusiness[b]] = Page.P(25 + b);
    }
  }
  const bool rentalChanged = Page.P(45) != fresh.Page.P(45) || Page.P(46) != fresh.Page.P(46);
  if (rentalChanged) add("przychody z najmu itp.", true);
  if (!SameRows(Partnerships.rows, fresh.Partnerships.rows)) {
    f.partnershipsChanged = true;
    add("PIT-28/B", false);
  } else {
    Partnerships.rows = fresh.Partnerships.rows;
    Page.PartnershipRevenueByRate = fresh.Page.PartnershipRevenueByRate;
  }
  Page.ExemptRevenueEditable = f.ownRevenue == 0 && !f.partnershipsChanged ? 1 : 0;

  // Housing.
  bool taxpayerHousing = false, spouseHousing = false;
  const bool bothSplit = PitD.splitMode == 2 && fresh.PitD.splitMode == 2;
  const std::size_t before = f.items.size();
  if (TaxpayerHousing(PitD) != TaxpayerHousing(fresh.PitD)) {
    taxpayerHousing = true;
    add("wydatki mieszkaniowe podatnika", true);
  }
  if (bothSplit) {
    for (int p : {14, 24, 33})
      if (!fresh.PitD.Get(p).IsZero() && fresh.PitD.Get(p) != PitD.Get(p)) spouseHousing = true;
    if (spouseHousing) add("wydatki mieszkaniowe małżonka", true);
  }
  if (PitD.splitMode != fresh.PitD.splitMode) {
    if (HasPitD() && f.items.size() == before) add("PIT/D", false);
    taxpayerHousing = spouseHousing = true;
  }

  // The deductions the month records give, on a rebuilt return.
  {
    PIT28Return rebuilt(0, static_cast<std::int16_t>(year));
    rebuilt.Page.VariantIndex = Page.VariantIndex;
    for (int p : {20, 22, 24, 45, 46, 224, 226}) rebuilt.Page.P(p) = Page.P(p);
    rebuilt.Page.OwnRevenueByRate = Page.OwnRevenueByRate;
    rebuilt.Page.PartnershipRevenueByRate = Page.PartnershipRevenueByRate;
    rebuilt.Page.Rows = &Partnerships.rows;  // lent
    rebuilt.Page.LossesFromBooks = Page.LossesFromBooks;
    rebuilt.Page.SocialContribFromBooks = Page.SocialContribFromBooks;
    rebuilt.Page.HealthContribFromBooks = Page.HealthContribFromBooks;
    rebuilt.PitO = PitO;
    rebuilt.PitO.SetHost(nullptr);
    rebuilt.PitO.SetDisplayed(false);
    const std::array<CAmount, 3> housing = TaxpayerHousing(PitD);
    rebuilt.PitD.splitMode = 0;
    rebuilt.PitD.Set(11, housing[0]);
    rebuilt.PitD.Set(21, housing[1]);
    rebuilt.PitD.Set(30, housing[2]);
    rebuilt.Wz.sums = Wz.sums;
    rebuilt.Page.TakeOverYearData(Pit28YearTotals{}, false);
    rebuilt.Page.Rows = nullptr;
    if (rebuilt.Page.P(96) != Page.P(96)) add("straty z lat ubiegłych", true);
    if (rebuilt.Page.P(97) != Page.P(97)) add("składki na ubezpieczenia społeczne", true);
    if (rebuilt.Page.P(104) != Page.P(104)) add("składki na ubezpieczenie zdrowotne", true);
  }
  bool months = true;
  for (int p = 238; p <= 249; ++p) months = months && Page.P(p) == fresh.Page.P(p);
  if (!months) add("ryczałt obliczony", false);
  if (Page.P(235) != fresh.Page.P(235)) add("ryczałt wpłacony za 11 miesięcy", false);

  const std::string question = UpToDateQuestion(f);
  if (question.empty() || MsgBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;

  Page.ExemptRevenueEditable = 1;
  if (taxpayerChanged) {
    TaxpayerIdFields& me = Persons[0];
    me.nip = DigitsOnly(owner.nip);
    me.pesel = owner.pesel;
    me.firstName = owner.firstName;
    me.lastName = owner.lastName;
    me.birthDate = owner.birthDate.ToPacked();
    Address.country = owner.countryCode;
    CountryName = owner.country;
    Address.voivodeship = owner.voivodeship;
    Address.county = owner.county;
    Address.commune = owner.commune;
    Address.street = owner.street;
    Address.house = owner.house;
    Address.flat = owner.flat;
    Address.locality = owner.town;
    Address.postalCode = owner.postalCode;
    TaxOfficeName = owner.taxOffice;
    if (!officeCode.empty()) TaxOfficeCode = officeCode;
  }
  if (spouseChanged) {
    Persons[1] = fresh.Persons[1];
    Page.SpouseTaxOffice = fresh.Page.SpouseTaxOffice;
  }
  Page.ExemptAdditions = freshAdditions;
  if (f.ownRevenue != 0) Page.OwnRevenueByRate = fresh.Page.OwnRevenueByRate;
  if (rentalChanged) {
    Page.P(45) = fresh.Page.P(45);
    Page.P(46) = fresh.Page.P(46);
  }
  if (f.partnershipsChanged) {
    Page.PartnershipRevenueByRate = fresh.Page.PartnershipRevenueByRate;
    Partnerships.rows = fresh.Partnerships.rows;
  }
  if (taxpayerHousing || spouseHousing) {
    PitD.splitMode = fresh.PitD.splitMode;
    const std::array<CAmount, 3> housing = TaxpayerHousing(fresh.PitD);
    if (taxpayerHousing) {
      const bool split = PitD.splitMode == 2;
      PitD.Set(split ? 13 : 11, housing[0]);
      PitD.Set(split ? 23 : 21, housing[1]);
      PitD.Set(split ? 32 : 30, housing[2]);
    }
    if (spouseHousing)
      for (int p : {14, 24, 33}) PitD.Set(p, fresh.PitD.Get(p));
    PitD.Recalc();
    if (!PitD.Get(20).IsZero() && (PitD.Kind().empty() || PitD.Kind() == "(podać rodzaj)"))
      PitD.SetKind(fresh.PitD.Kind());
  }
  for (int p = 238; p <= 249; ++p) Page.P(p) = fresh.Page.P(p);
  Page.P(235) = fresh.Page.P(235);
  Page.TakeOverYearData(YearTotals, false);
  return true;
}

}  // namespace PIT28_25
