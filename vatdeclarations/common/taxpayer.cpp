/*
 * Turns firm and owner records into the subject, address and register target of a VAT declaration,
 * and reads the subject back from stored XML. LoadFirmTaxpayer decides whether the firm or its
 * sole owner is the taxpayer, and the identity helpers work from such a subject. Reading goes
 * through ChildByLocalName, which compares names without their prefix, as PositionNumberOf does
 * for P_ names.
 */
#include "vatdeclarations/common/taxpayer.h"

#include <cctype>

#include "base/amount/amount.h"
#include "base/text/identifiers.h"
#include "base/xml/xmldate.h"
#include "edeclarations/kit/edekform.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"

namespace {

// Firm and owner records expose the postal code differently, as a field and as a method; these
// overloads let TakeAddress serve both.
std::string PostalCodeOf(const FirmRecord& r) { return r.postalCode; }
std::string PostalCodeOf(const OwnerRecord& r) { return r.PostalCode(); }

template <class Record>
void TakeAddress(const Record& r, XmlAddress& a, std::string& countryName) {
  // An empty country code counts as Poland, so voivodeship, county and commune are filled in for
  // it. For another country those three are left untouched.
  a.country = r.CountryCode().empty() ? "PL" : r.CountryCode();
  countryName = r.Country();
  if (a.country == "PL") {
    a.voivodeship = r.Voivodeship();
    a.county = r.District();
    a.commune = r.Commune();
  }
  a.street = r.Street();
  a.house = r.HouseNumber();
  a.flat = r.FlatNumber();
  a.locality = r.Town();
  a.postalCode = PostalCodeOf(r);
  a.postOffice = r.PostOffice();
}

}  // namespace

FirmTaxpayer LoadFirmTaxpayer(const FirmRecord& firm) {
  FirmTaxpayer t;
  OwnerRecord owner;
  std::int32_t ownerId = 0;
  // The flag is tested first, so no owner is looked up for a legal person. A firm that is not a
  // legal person but has no sole owner takes the second branch too, with ownerId 0.
  if (!firm.HasFlag(firmflag::kLegalPerson) && GetSoleOwnerOfFirm(firm.id, &owner, &ownerId)) {
    t.ownerId = ownerId;
    t.subject.natural = true;
    t.subject.firstName = owner.FirstName();
    t.subject.surname = owner.Surname();
    t.subject.birth = owner.BirthDate();
    t.subject.nip = DigitsOnly(owner.Nip());
    t.subject.pesel = owner.Pesel();
    TakeAddress(owner, t.address, t.countryName);
  } else {
    t.subject.natural = false;
    t.subject.nip = DigitsOnly(firm.Nip());
    t.subject.fullName = firm.fullName;
    t.subject.regon = firm.Regon();
    TakeAddress(firm, t.address, t.countryName);
  }
  return t;
}

XmlAddress FirmSeatAddress(const FirmRecord& firm, std::string& countryName) {
  XmlAddress a;
  TakeAddress(firm, a, countryName);
  return a;
}

std::string TaxOfficeCodeOf(const FirmRecord& firm) {
  std::string code, name;
  if (!LookupTaxOffice(firm.TaxOffice(), code, name)) return {};
  return code;
}

EdekTarget FirmDeclarationTarget(std::int32_t firmId, const std::string& displayName,
                                 PackedDate firstDay, PackedDate lastDay, bool correction,
                                 const EdekFillerData& filler, PackedDate birth) {
  EdekTarget t;
  t.displayName = displayName;
  t.id = firmId;
  t.firstDay = firstDay;
  t.lastDay = lastDay;
  t.korekta = correction ? 1 : 0;
  t.filler = filler;
  t.birthHint = birth;
  return t;
}

OrdZuIdentity OrdZuIdentityOfSubject(const XmlSubject& s) {
  OrdZuIdentity id;
  id.taxpayer.id = s.nip;
  id.taxpayer.isNip = true;
  id.taxpayer.fullName = s.fullName;
  id.taxpayer.regon = s.regon;
  id.taxpayer.firstName = s.firstName;
  id.taxpayer.surname = s.surname;
  id.taxpayer.birth = s.birth;
  return id;
}

std::string NaturalIdentityLine(const XmlSubject& s, bool withBirth) {
  std::string line = s.surname + " " + s.firstName;
  if (withBirth) line += ", " + FormatPackedDate(s.birth);
  return line;
}

std::string PrintAmount(CAmount amount, int mode, bool showZero) {
  // Modes other than 2 are all printed as mode 0.
  return FormatAmountVariant(amount, mode == 2 ? 2 : 0, 0, showZero);
}

// Cuts at the first colon: "vzd:P_12" gives "P_12", and a name without one comes back whole.
std::string LocalName(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

XmlElemRef ChildByLocalName(const XmlElemRef& parent, std::string_view name) {
  for (XmlElemRef c = parent.FirstChild(); c; c = c.NextSibling())
    if (LocalName(c.GetName()) == name) return c;
  return {};
}

// Accepts P_ followed by digits alone: "vzd:P_12" goes through 1 to 12, while "P_" and "P_1A2"
// give -1.
int PositionNumberOf(const std::string& full) {
  const std::string name = LocalName(full);
  if (name.size() < 3 || name.compare(0, 2, "P_") != 0) return -1;
  if (!std::isdigit(static_cast<unsigned char>(name.back()))) return -1;
  int n = 0;
  for (std::size_t i = 2; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    // Checked before the multiplication, so n stays at 1000009 or below and can't overflow; a
    // longer number gives -1.
    if (n > 100000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

void ReadDeclarationSubject(const XmlElemRef& element, XmlSubject& s, XmlAddress* address) {
  // Clears what an earlier read left, since each branch fills just its own fields.
  s = XmlSubject();
  const XmlElemRef first = element.FirstChild();
  s.natural = LocalName(first.GetName()) == "OsobaFizyczna";
  s.nip = ChildText(first, "NIP");
  if (s.natural) {
    s.firstName = ChildText(first, "ImiePierwsze");
    s.surname = ChildText(first, "Nazwisko");
    ReadBirthXml(ChildText(first, "DataUrodzenia"), s);
    s.pesel = ChildText(first, "PESEL");
  } else {
    s.fullName = ChildText(first, "PelnaNazwa");
    s.regon = ChildText(first, "REGON");
  }
  if (!address) return;
  // The address is the element right after the person, and its fields lie one level further down.
  // When that level is missing, the caller's address stays as it was.
  const XmlElemRef in = first.NextSibling().FirstChild();
  if (!in) return;
  XmlAddress& a = *address;
  a.country = ChildText(in, "KodKraju");
  a.voivodeship = ChildText(in, "Wojewodztwo");
  a.county = ChildText(in, "Powiat");
  a.commune = ChildText(in, "Gmina");
  a.street = ChildText(in, "Ulica");
  a.house = ChildText(in, "NrDomu");
  a.flat = ChildText(in, "NrLokalu");
  a.locality = ChildText(in, "Miejscowosc");
  a.postalCode = ChildText(in, "KodPocztowy");
  a.postOffice = ChildText(in, "Poczta");
}

