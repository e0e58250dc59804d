#include "ownertax/taxhub.h"

#include <utility>

#include "base/app/desktop.h"
#include "base/app/workmonth.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ownertax/advances/dtaexport.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/simplified.h"
#include "ownertax/deathyear.h"

namespace dao = platform::dao;

namespace {

std::map<int, HubOpener>& Openers() {
  static std::map<int, HubOpener> openers;
  return openers;
}

// The controls that open what other subsystems install.
constexpr int kOpenerControls[] = {hubctl::kPit36, hubctl::kPit36L, hubctl::kLumpHealth,
                                   hubctl::kGeneralHealth, hubctl::kPit28};

}  // namespace

HubOwner HubOwner::FromRecord(const OwnerRecord& o, int year) {
  HubOwner h;
  h.id = o.id;
  h.lastName = o.Surname();
  h.firstName = o.FirstName();
  h.nip = o.Nip();
  h.pesel = o.Pesel();
  h.countryCode = o.CountryCode();
  h.country = o.Country();
  if (h.countryCode == "PL") {
    h.voivodeship = o.Voivodeship();
    h.county = o.District();
    h.commune = o.Commune();
  }
  h.street = o.Street();
  h.house = o.HouseNumber();
  h.flat = o.FlatNumber();
  h.town = o.Town();
  h.postalCode = o.PostalCode();
  h.postOffice = o.PostOffice();
  h.taxOffice = o.TaxOffice();
  h.bankAccount = o.BankAccount();
  h.birthDate = CDate(o.BirthDate());
  h.withTaxFreeAmount = o.DeductsTaxFreeAmount();
  h.deathDate = o.IsEstate() ? o.DeathDate() : 0;
  h.estate = OwnersYearOf(o.IsEstate(), h.deathDate, year) != OwnersYear::Own;
  h.sw2022 = year == 2022 ? o.Sw2022() : 0;
  return h;
}

std::string HubOwner::ShortName() const { return FormatLetteredItem(firstName, lastName); }

HubLayout ComputeHubLayout(const HubParams& p) {
  HubLayout l;
  const bool is2022 = p.year == 2022;
  l.templateId = is2022 ? 982 : 966;
  std::uint8_t byte = is2022 ? p.sw2022 : 0;
  auto& c = l.controls;
  auto put = [&](int id, const char* text) { c[id].text = text; };
  put(hubctl::kMonthlyLabel, "Zaliczki miesięczne");
  put(hubctl::kQuarterlyLabel, "Zaliczki kwartalne");
  put(hubctl::kSimplified, "Zaliczki w &uproszczonej formie...");
  put(hubctl::kPit5, "PIT-&5...");
  put(hubctl::kPit5L, "PIT-5&L...");
  put(hubctl::kPit5Summary, "Zestawienie zaliczek");
  put(hubctl::kPit5LSummary, "Zestawienie zaliczek");
  put(hubctl::kPit5Export, "Eksport do PITów ZQL...");
  put(hubctl::kPit5LExport, "Eksport do PITów ZQL...");
  put(hubctl::kPit36, "PIT-36...");
  put(hubctl::kPit36L, "PIT-36L...");
  put(hubctl::kLumpDeductions, "Odliczenia...");
  put(hubctl::kLumpComputation, "&Obliczenie miesięczne...");
  put(hubctl::kLumpHealth, "&Składki zdrowotne...");
  put(hubctl::kGeneralHealth, "Składki zdrowotne...");
  put(hubctl::kPit28, "PIT-&28...");
  put(hubctl::kSpouse, "&Małżonek...");
  put(hubctl::kOption2022General, "w całym roku");
  put(hubctl::kOption2022LumpYear, "w całym roku");
  put(hubctl::kOption2022LumpJuly, "od 1 lipca");
  auto disable = [&](std::initializer_list<int> ids) {
    for (int id : ids) c[id].enabled = false;
  };

  // One advance control for the advance kind.
  for (int id : {hubctl::kMonthlyLabel, hubctl::kQuarterlyLabel, hubctl::kSimplified}) c[id].shown = false;
  const int advance = p.advanceKind == 0   ? hubctl::kMonthlyLabel
                      : p.advanceKind == 2 ? hubctl::kQuarterlyLabel
                                           : hubctl::kSimplified;
  c[advance].shown = true;

  if (!p.Pit36LApplies()) {
    disable({hubctl::kPit5L, hubctl::kPit5LExport, hubctl::kPit5LSummary, hubctl::kPit36L});
    if (is2022) {
      byte &= static_cast<std::uint8_t>(~1u);
      disable({hubctl::kOption2022General});
    }
  }
  if (!p.Pit36Applies()) {
    disable({hubctl::kPit5, hubctl::kPit5Export, hubctl::kPit5Summary});
    if (!(is2022 && (byte & 3))) disable({hubctl::kPit36});
  }
  if (p.lumpQuarterly) c[hubctl::kLumpComputation].text = "&Obliczenie kwartalne...";
  if (!p.hasLumpSum) {
    disable({hubctl::kLumpDeductions, hubctl::kLumpComputation, hubctl::kPit28});
    if (is2022) {
      byte &= static_cast<std::uint8_t>(~6u);
      disable({hubctl::kOption2022LumpYear, hubctl::kOption2022LumpJuly});
    }
  }
  if (p.estate && p.year > 2018) {
    c[hubctl::kPit36L].text = "PIT-36LS...";
    c[hubctl::kPit36].text = "PIT-36S...";
  }
  for (int id : {hubctl::kOption2022General, hubctl::kOption2022LumpYear, hubctl::kOption2022LumpJuly})
    c[id].shown = is2022;
  if (is2022) {
    if (p.estate) {
      byte = 0;
      disable({hubctl::kOption2022General, hubctl::kOption2022LumpYear, hubctl::kOption2022LumpJuly});
    }
    c[hubctl::kOption2022General].checked = byte & 1;
    c[hubctl::kOption2022LumpYear].checked = byte & 2;
    c[hubctl::kOption2022LumpJuly].checked = byte & 4;
  }
  // What other subsystems open stays disabled until they install it; the
  // exports until the forms program's folder is set.
  for (int id : kOpenerControls)
    if (!p.registered || !p.registered(id)) c[id].enabled = false;
  if (!p.formsFolderSet) disable({hubctl::kPit5Export, hubctl::kPit5LExport});
  l.sw2022 = byte;
  return l;
}

std::uint8_t ClickOption2022(int control, std::uint8_t sw2022) {
  const std::uint8_t bit = control == hubctl::kOption2022General    ? 1
                           : control == hubctl::kOption2022LumpYear ? 2
                                                                    : 4;
  return (sw2022 & bit) ? 0 : bit;
}

bool Pit36EnabledAfterClick(int control, std::uint8_t sw2022, const HubParams& params) {
  const bool applies = params.Pit36Applies() || (control != hubctl::kOption2022LumpJuly && sw2022 != 0);
  return applies && params.registered && params.registered(hubctl::kPit36);
}

void RegisterHubOpener(int control, HubOpener opener) { Openers()[control] = std::move(opener); }

bool HasHubOpener(int control) { return Openers().count(control) != 0; }

HubOpener GetHubOpener(int control) {
  const auto it = Openers().find(control);
  return it == Openers().end() ? HubOpener() : it->second;
}

bool RunHubOpener(int control, TaxHub& hub) {
  const auto it = Openers().find(control);
  if (it == Openers().end()) return false;
  it->second(hub);
  return true;
}

TaxHub::TaxHub(HubOwner owner_, int year_) : owner(std::move(owner_)), year(year_) {}

bool TaxHub::LoadData() {
  WaitCursorScope wait;
  if (!GetOwnerPitParams(owner.id, year, &flatRate, &advanceKind)) return false;
  if (!GetOwnerRyczParams(owner.id, year, 12, &lumpQuarterly, &rentalLimit)) return false;
  lumpSum.RemoveAllItems();
  general.RemoveAllItems();
  rental.RemoveAllItems();
  if (!CollectIncomeSources(owner.id, year, lumpSum, general, rental, &continues)) return false;
  sw2022 = sw2022Saved_ = year == 2022 ? owner.sw2022 : 0;
  return true;
}

HubParams TaxHub::Params() const {
  HubParams p;
  p.year = year;
  p.flatRate = flatRate != 0;
  p.advanceKind = advanceKind;
  p.lumpQuarterly = lumpQuarterly != 0;
  p.estate = owner.estate;
  p.hasGeneral = !general.empty();
  p.hasRental = !rental.empty();
  p.hasLumpSum = !lumpSum.empty();
  p.sw2022 = sw2022;
  p.registered = [](int control) { return HasHubOpener(control); };
  p.formsFolderSet = !FormsProgramFolder().empty();
  return p;
}

std::string TaxHub::Caption() const {
  std::string caption = owner.ShortName() + " " + std::to_string(year);
  if (owner.estate) caption += ", w spadku";
  return caption;
}

bool TaxHub::SaveSw2022() {
  if (sw2022 == sw2022Saved_) return true;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset wsl = db->OpenRecordset("Wsl", dao::dbOpenTable);
    wsl.SetIndex("ID");
    wsl.Seek("=", {dao::Variant(owner.id)});
    if (!wsl.GetNoMatch()) {
      wsl.Edit();
      SetFieldByte(wsl, "sw2022", sw2022);
      wsl.Update();
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  sw2022Saved_ = sw2022;
  owner.sw2022 = sw2022;
  return true;
}

const CIncomeSrcList0& TaxHub::Pit36BusinessList() const {
  return flatRate && (year != 2022 || sw2022 == 0) ? empty_ : general;
}

std::vector<LumpSumSource> TaxHub::LumpSumSources() const {
  std::vector<LumpSumSource> sources;
  for (std::size_t i = 0; i < lumpSum.size(); ++i) {
    const IncomeSrcItem& item = lumpSum[i];
    LumpSumSource s;
    s.isFirm = item.isFirm != 0;
    s.id = item.id;
    s.rental = item.privateRental != 0;
    s.name = item.name;
    for (std::size_t m = 0; m < 12; ++m) s.shares[m] = item.shares[m];
    sources.push_back(std::move(s));
  }
  return sources;
}

LumpSumOwner TaxHub::LumpSumOwnerFor(int firstMonth, int lastMonth) const {
  LumpSumOwner o;
  o.ownerId = owner.id;
  o.year = year;
  o.firstMonth = firstMonth;
  o.lastMonth = lastMonth;
  o.displayName = owner.ShortName();
  o.firstName = owner.firstName;
  o.surname = owner.lastName;
  o.nip = owner.nip;
  o.pesel = owner.pesel;
  o.street = owner.street;
  o.house = owner.house;
  o.flat = owner.flat;
  o.town = owner.town;
  o.officeName = owner.taxOffice;
  o.threshold = o.splitThreshold = rentalLimit;
  if (year == 2023) {
    std::uint8_t quarterly = 0;
    CAmount before;
    if (GetOwnerRyczParams(owner.id, year, lumpQuarterly ? 3 : 5, &quarterly, &before))
      o.splitThreshold = before;
  }
  return o;
}

void TaxHub::FillAdvanceSheet(PIT5Base& sheet) const {
  AdvanceTaxpayer& t = sheet.taxpayer;
  t.nip = owner.nip;
  t.pesel = owner.pesel;
  t.surname = owner.lastName;
  t.firstName = owner.firstName;
  t.address = {owner.country, owner.voivodeship, owner.county, owner.commune, owner.street,
               owner.house,   owner.flat,        owner.town,   owner.postalCode, owner.postOffice};
  t.taxOffice = owner.taxOffice;
  t.birthDate = owner.birthDate;
  t.bankAccount = owner.bankAccount;
  sheet.advanceKind = advanceKind;
  sheet.businessAtFlatRate = flatRate != 0;
  if (auto* pit5 = dynamic_cast<Pit5Computation*>(&sheet)) pit5->noTaxFreeAmount = !owner.withTaxFreeAmount;
}

void TaxHub::FillSimplified(SimplifiedAdvances& a) const {
  a.surname = owner.lastName;
  a.firstName = owner.firstName;
  a.nip = owner.nip;
  a.pesel = owner.pesel;
  a.street = owner.street;
  a.house = owner.house;
  a.flat = owner.flat;
  a.town = owner.town;
  a.bankAccount = owner.bankAccount;
  a.taxOffice = owner.taxOffice;
  a.linearTax = flatRate != 0;
  a.applyReducingAmount = owner.withTaxFreeAmount;
  std::uint16_t mask = InactiveMonthsMask(year, general);
  if (mask != 0 && !flatRate) mask &= InactiveMonthsMask(year, rental);
  a.ownerSuspendedMask = mask;
  short workYear = 0;
  std::uint8_t workMonth = 1;
  GetWorkMonth(&workYear, &workMonth);
  a.currentMonth = workMonth;
}
