#include "pit28/uptodate.h"

#include <array>

#include "base/text/caseless.h"
#include "base/text/identifiers.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"
#include "pit28/returncore.h"

namespace pit28 {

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

// The taxpayer's three PIT/D amounts: interest, housing, reliefs from the tax.
std::array<CAmount, 3> TaxpayerHousing(const PITDPg& d) {
  return {LumpSumInterest(d), LumpSumHousing(d), LumpSumHousingTax(d)};
}

}  // namespace

bool SameRows(const std::vector<PartnershipRow>& stored, const std::vector<PartnershipRow>& fresh, int shareMode,
              bool byTaxpayerParts, int slots) {
  if (stored.size() != fresh.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const PartnershipRow &s = stored[i], &f = fresh[i];
    if (s.name != f.name || s.nip != DigitsOnly(f.nip) ||
        s.share.FormatPercent(shareMode) != f.share.FormatPercent(shareMode))
      return false;
    const PartnershipRow::Slots& a = byTaxpayerParts ? s.taxpayerRevenue : s.partnershipRevenue;
    const PartnershipRow::Slots& b = byTaxpayerParts ? f.taxpayerRevenue : f.partnershipRevenue;
    for (int k = 0; k < slots; ++k)
      if (a[static_cast<std::size_t>(k)] != b[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}

bool ReturnCore::FillFresh(ReturnCore& fresh) const {
  fresh.Common().IsPit28S = common_.IsPit28S;
  fresh.SplitShareRows = SplitShareRows > 0 ? 1 : -1;
  fresh.RentalRateThreshold = RentalRateThreshold;
  fresh.Persons[0] = Persons[0];
  CIncomeSrcList0 lump, general, rental;
  if (!CollectIncomeSources(Owner, common_.TaxYear, lump, general, rental, nullptr)) return false;
  return fresh.FillFromRecords(lump);
}

void ReturnCore::TakeBooksSums(const ReturnCore& from) {
  common_.LossesFromBooks = from.common_.LossesFromBooks;
  common_.SocialContribFromBooks = from.common_.SocialContribFromBooks;
  common_.HealthContribFromBooks = from.common_.HealthContribFromBooks;
}

void ReturnCore::PrepareRebuilt(ReturnCore& rebuilt) const {
  rebuilt.TakeBooksSums(*this);
  rebuilt.PitO = PitO;
  rebuilt.PitO.SetHost(nullptr);
  rebuilt.PitO.SetDisplayed(false);
  rebuilt.PitD.splitMode = 0;
  rebuilt.PitD.Set(11, LumpSumInterest(PitD));
  rebuilt.PitD.Set(21, LumpSumHousing(PitD));
  rebuilt.PitD.Set(30, LumpSumHousingTax(PitD));
  rebuilt.Wz.sums = Wz.sums;
}

void ReturnCore::CheckPersons(const ReturnCore& fresh, UpToDateFindings& f, StoredChanges& c,
                              const PersonsCheck& how) {
  const int year = common_.TaxYear;
  PageCommon& pg = common_;
  const PageCommon& freshPg = fresh.Common();
  HubOwner& owner = c.owner;
  std::string& officeCode = c.officeCode;
  bool& taxpayerChanged = c.taxpayer;
  bool& spouseChanged = c.spouse;
  // The taxpayer.
  OwnerRecord record;
  if (record.Load(Owner)) {
    owner = HubOwner::FromRecord(record, year);
    TaxOfficeRecord office;
    if (!owner.taxOffice.empty() && FindTaxOfficeByCode(office, owner.taxOffice)) officeCode = office.Code();
    const TaxpayerIdFields& me = Persons[0];
    const std::string storedId = me.nip.empty() ? me.pesel : me.nip;
    const std::string ownerId = owner.nip.empty() ? owner.pesel : DigitsOnly(owner.nip);
    const bool idChanged =
        how.bothIds ? me.nip != DigitsOnly(owner.nip) || me.pesel != owner.pesel : storedId != ownerId;
    taxpayerChanged = idChanged || me.firstName != owner.firstName || me.lastName != owner.lastName ||
                      me.birthDate != owner.birthDate.ToPacked();
    if (!pg.IsPit28S) {
      taxpayerChanged = taxpayerChanged || Address.country != owner.countryCode || CountryName != owner.country ||
                        Address.voivodeship != owner.voivodeship || Address.county != owner.county ||
                        Address.commune != owner.commune || Address.street != owner.street ||
                        Address.house != owner.house || Address.flat != owner.flat ||
                        Address.locality != owner.town || Address.postalCode != owner.postalCode;
      c.postOffice = how.postOffice;
      if (how.postOffice && Address.postOffice.value_or("") != owner.postOffice) taxpayerChanged = true;
    }
    if (!owner.taxOffice.empty() && !SameIgnoringAsciiCase(TaxOfficeName, owner.taxOffice)) taxpayerChanged = true;
    if (!officeCode.empty() && TaxOfficeCode != officeCode) taxpayerChanged = true;
    if (taxpayerChanged) f.Add("dane podatnika", true);
  }

  // The spouse.
  if (pg.PitDFiler == 2 || HasPitO() || HasPitD()) {
    const bool storedNone = IsNipPeselEmpty(Persons[1]), freshNone = IsNipPeselEmpty(fresh.Persons[1]);
    if (storedNone != freshNone || Persons[1].Differs(fresh.Persons[1], how.spouseByNip)) {
      spouseChanged = true;
    } else if (pg.SpouseTaxOffice != freshPg.SpouseTaxOffice) {
      if (pg.PitDFiler == 2) spouseChanged = true;
      else pg.SpouseTaxOffice = freshPg.SpouseTaxOffice;
    }
    if (spouseChanged) f.Add("dane małżonka", true);
  } else {
    Persons[1] = fresh.Persons[1];
    pg.SpouseTaxOffice = freshPg.SpouseTaxOffice;
  }
}

void ReturnCore::CheckHousing(const ReturnCore& fresh, UpToDateFindings& f, StoredChanges& c) {
  bool& taxpayerHousing = c.taxpayerHousing;
  bool& spouseHousing = c.spouseHousing;
  const bool bothSplit = PitD.splitMode == 2 && fresh.PitD.splitMode == 2;
  const std::size_t before = f.items.size();
  if (TaxpayerHousing(PitD) != TaxpayerHousing(fresh.PitD)) {
    taxpayerHousing = true;
    f.Add("wydatki mieszkaniowe podatnika", true);
  }
  if (bothSplit) {
    for (int p : {14, 24, 33})
      if (!fresh.PitD.Get(p).IsZero() && fresh.PitD.Get(p) != PitD.Get(p)) spouseHousing = true;
    if (spouseHousing) f.Add("wydatki mieszkaniowe małżonka", true);
  }
  if (PitD.splitMode != fresh.PitD.splitMode) {
    if (HasPitD() && f.items.size() == before) f.Add("PIT/D", false);
    taxpayerHousing = spouseHousing = true;
  }
}

void ReturnCore::TakeChanges(const ReturnCore& fresh, const StoredChanges& c) {
  const HubOwner& owner = c.owner;
  const std::string& officeCode = c.officeCode;
  const bool taxpayerChanged = c.taxpayer, spouseChanged = c.spouse;
  const bool taxpayerHousing = c.taxpayerHousing, spouseHousing = c.spouseHousing;
  PageCommon& pg = common_;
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
    if (c.postOffice) Address.postOffice = owner.postOffice;
    TaxOfficeName = owner.taxOffice;
    if (!officeCode.empty()) TaxOfficeCode = officeCode;
  }
  if (spouseChanged) {
    Persons[1] = fresh.Persons[1];
    pg.SpouseTaxOffice = fresh.Common().SpouseTaxOffice;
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
}

}  // namespace pit28
