/*
 * Fills the PIT-11 forms of both families, the current one and the older one, with identities and
 * figures. A new form is blanked, given its period and edition, then its identity, and only then
 * its figures, because the gathering looks the person up by the PESEL that the identity step puts
 * into the form. A stored form keeps its identity except for a few employee values read again, and
 * its figures are gathered into a separate result. Each step returns false to stop the ones after
 * it.
 */
#include "employertax/pit11/pit11entry.h"

#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "edeclarations/kit/edekform.h"
#include "firms/firmrecord.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "platform/dao/dao.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

// The payer from the firm, the signer, the taxpayer and his tax office from
// the employee, into either family's form.
template <class Form>
bool LoadPit11Identity(std::int32_t firmId, std::int32_t employeeId, Form& d, FirmTaxpayer& payer,
                       EeRec* employee = nullptr) {
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  payer = LoadFirmTaxpayer(firm);
  d.payer.natural = payer.subject.natural;
  d.payer.nip = payer.subject.nip;
  d.payer.pesel = payer.subject.pesel;
  d.payer.firstName = payer.subject.firstName;
  d.payer.surname = payer.subject.surname;
  d.payer.birth = payer.subject.birth;
  d.payer.fullName = firm.fullName;
  d.payer.shortName = firm.ShortName();
  d.fillerFirstName = firm.SignerFirstName();
  d.fillerSurname = firm.SignerSurname();
  // Read into a local record, so the caller's copy is set only on success. The payer's part of d
  // is already filled by now, so after false d is half done and should be dropped.
  EeRec ee;
  try {
    if (!ee.Load(firmId, employeeId)) return false;
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  TakeEmployee(ee, d.taxpayer);
  LookupTaxOffice(ee.us, d.officeCode, d.officeName);
  // Handed out for callers that need more of the record than TakeEmployee copies, which saves a
  // second read.
  if (employee) *employee = ee;
  return true;
}

}  // namespace

void TakeEmployee(const EeRec& ee, Pit11Taxpayer& t) {
  t.nip = DigitsOnly(ee.NIP);
  t.pesel = ee.PESEL;
  t.byNip = ee.UsesNipAsId();
  t.surname = ee.nazwisko;
  t.firstName = ee.imie1;
  t.birth = ee.data_urodz;
  t.male = ee.male != 0;
  // An empty country code counts as Poland, so such an employee also gets the Polish regional
  // fields below.
  t.countryCode = ee.kod_kraju.empty() ? "PL" : ee.kod_kraju;
  t.countryName = ee.kraj;
  // For a foreign address these three keep what t held before, so t should come in blank.
  if (t.countryCode == "PL") {
    t.voivodeship = ee.woj;
    t.county = ee.powiat;
    t.commune = ee.gmina;
  }
  t.street = ee.ulica;
  t.house = ee.nr_domu;
  t.flat = ee.nr_lokalu;
  t.town = ee.miejscowosc;
  t.postalCode = ee.kod_poczt;
  t.foreignId = ee.zagr_id;
  t.foreignIdKind = ee.rodz_zagr_id;
  t.foreignIdCountry = ee.kraj_zagr_id;
}

// The PESEL, birth date and sex come from the form and not from the database, so the taxpayer must
// be complete before this is called.
Pit11GatherInput GatherInputOf(const Pit11Data& d) {
  Pit11GatherInput in;
  in.firmId = d.firmId;
  in.employeeId = d.employeeId;
  in.from = d.from;
  in.to = d.to;
  in.edition = d.edition;
  in.pesel = d.taxpayer.pesel;
  in.birth = d.taxpayer.birth;
  in.male = d.taxpayer.male;
  return in;
}

bool PrepareNewPit11(std::int32_t firmId, std::int32_t employeeId, PackedDate from, PackedDate to, Pit11Data& d,
                     Pit11Computed& c) {
  d = Pit11Data();
  d.firmId = firmId;
  d.employeeId = employeeId;
  d.from = from;
  d.to = to;
  // The first day alone decides the edition. It is set before the gathering, which picks its row
  // rules by it.
  d.edition = Pit11EditionForYear(PackedYear(from));
  d.newForm = true;
  d.number = 1;
  FirmTaxpayer firmPayer;
  if (!LoadPit11Identity(firmId, employeeId, d, firmPayer)) return false;
  // GatherPit11 writes its result only on success, so after a failure c holds this blank state and
  // no earlier figures.
  c = Pit11Computed();
  if (!GatherPit11(GatherInputOf(d), c)) return false;
  d.ShowComputed(c);
  d.increasedCosts = EeHadRaisedCostsInPeriod(firmId, employeeId, &d.from, &d.to);
  return true;
}

bool CompleteStoredPit11(Pit11Data& d, Pit11Computed& c) {
  if (d.taxpayer.byNip || d.edition >= 4) {
    EeRec ee;
    try {
      // An employee who is not found is no failure here: the stored PESEL and sex stay and the
      // gathering goes on.
      if (ee.Load(d.firmId, d.employeeId)) {
        d.taxpayer.pesel = ee.PESEL;
        // The sex sets the retirement age: with a birth date of 10 May 1960 it is passed after 10
        // May 2020 for a woman and after 10 May 2025 for a man.
        d.taxpayer.male = ee.male != 0;
      }
    } catch (const platform::dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  c = Pit11Computed();
  return GatherPit11(GatherInputOf(d), c);
}

bool LoadEmployerFormIdentity(std::int32_t firmId, std::int32_t employeeId, EmployerFormIdentity& d) {
  FirmTaxpayer firmPayer;
  EeRec ee;
  if (!LoadPit11Identity(firmId, employeeId, d, firmPayer, &ee)) return false;
  d.payerRegon = firmPayer.subject.regon;
  d.payerAddress = firmPayer.address;
  d.payerCountryName = firmPayer.countryName;
  FirmRecord firm;
  // The firm is read again only for a natural person, and if the read fails or the flag is off,
  // the address taken above stays.
  if (d.payer.natural && firm.Load(firmId) && firm.HasFlag(firmflag::kPit11BusinessAddress))
    d.payerAddress = FirmSeatAddress(firm, d.payerCountryName);
  d.taxpayerPostOffice = ee.poczta;
  // When the lookup gave no office name, the employee's own entry stands in for it.
  if (d.officeName.empty()) d.officeName = ee.us;
  return true;
}

bool LoadPit11OldIdentity(std::int32_t firmId, std::int32_t employeeId, Pit11OldData& d) {
  FirmTaxpayer firmPayer;
  if (!LoadPit11Identity(firmId, employeeId, d, firmPayer)) return false;
  d.payerRegon = firmPayer.subject.regon;
  d.payerAddress = firmPayer.address;
  return true;
}

namespace {

bool SumPit11OldPeriod(const Pit11OldData& d, Pit11PeriodSums& sums) {
  Pit11YearBooks books;
  // The books are gathered for the whole year of the first day, and Sum then narrows them to the
  // period.
  if (!books.Gather(d.firmId, d.employeeId, d.taxpayer.pesel, PackedYear(d.from))) return false;
  sums = books.Sum(d.from, d.to, true);
  return true;
}

}  // namespace

bool PrepareNewPit11Old(std::int32_t firmId, std::int32_t employeeId, PackedDate from, PackedDate to,
                        Pit11OldData& d, Pit11PeriodSums& sums) {
  d = Pit11OldData();
  d.firmId = firmId;
  d.employeeId = employeeId;
  d.from = from;
  d.to = to;
  d.edition = Pit11OldEditionForYear(PackedYear(from));
  // The order matters: the sums need the PESEL that the identity step loads, and || skips them
  // when that step fails.
  if (!LoadPit11OldIdentity(firmId, employeeId, d) || !SumPit11OldPeriod(d, sums)) return false;
  ShowPit11OldComputed(d, sums);
  d.raisedCosts = EeHadRaisedCostsInPeriod(firmId, employeeId, &d.from, &d.to);
  return true;
}

bool CompleteStoredPit11Old(Pit11OldData& d, Pit11PeriodSums& sums) {
  // Only the PESEL is read again, since the sums of this family take no sex.
  if (d.taxpayer.byNip) {
    EeRec ee;
    try {
      if (ee.Load(d.firmId, d.employeeId)) d.taxpayer.pesel = ee.PESEL;
    } catch (const platform::dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  return SumPit11OldPeriod(d, sums);
}
