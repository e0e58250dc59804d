#include "pit36l/ui/pit36lui.h"

#include <QApplication>
#include <array>
#include <span>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "edeclarations/kit/edekopen.h"
#include "firms/taxoffice.h"
#include "ownertax/taxhub.h"
#include "pit36l/ui/estatesheet.h"
#include "pit36l/ui/pit36leditions.h"

namespace pit36lui {

namespace {

using NewReturnOpener = void (*)(const NewReturn&, QWidget*);

// The hub's "PIT-36L..." of an owner (not an estate) by tax year.
struct YearRange {
  int first, last;
  NewReturnOpener open;
};
constexpr YearRange kNewReturns[] = {
    {0, 2018, &PIT36L09::CreateReturn},
    {2019, 2020, &PIT36L16::CreateReturn},
    {2021, 2021, &PIT36L18::CreateReturn},
    {2022, 9999, &PIT36L19::CreateReturn},
};
// The hub's "PIT-36LS..." of an estate by tax year (from 2019 the estate
// returns' own).
constexpr std::array<YearRange, 1> kEstateReturns{{{2018, 2018, &PIT36L09::CreateReturn}}};

// The register's stored "PIT-36L" by form edition.
struct StoredRange {
  const char* symbol;
  int first, last;
  void (*open)(const StoredDeclaration&, QWidget*);
};
constexpr StoredRange kStored[] = {
    {"PIT-36L", 0, 15, &PIT36L09::OpenEDeclaration},
    {"PIT-36LS", 0, 15, &PIT36L09::OpenEDeclaration},
    {"PIT-36L", 16, 17, &PIT36L16::OpenEDeclaration},
    {"PIT-36L", 18, 18, &PIT36L18::OpenEDeclaration},
    {"PIT-36L", 19, kLastEdition, &PIT36L19::OpenEDeclaration},
};

}  // namespace

NewReturn FromHub(const TaxHub& hub) {
  const HubOwner& o = hub.owner;
  NewReturn n;
  n.owner = o.id;
  n.year = hub.year;
  n.lastName = o.lastName;
  n.firstName = o.firstName;
  n.nip = DigitsOnly(o.nip);
  n.street = o.street;
  n.house = o.house;
  n.flat = o.flat;
  n.town = o.town;
  n.bankAccount = o.bankAccount;
  n.taxOffice = o.taxOffice;
  n.birthDate = o.birthDate.ToPacked();
  n.sources = &hub.general;
  n.estate = o.estate;
  return n;
}

void TakeOwner(flat::FlatReturn& r, const NewReturn& n) {
  r.Persons[0] = {n.nip, "", n.firstName, n.lastName, n.birthDate};
  r.Street = n.street;
  r.House = n.house;
  r.Flat = n.flat;
  r.Town = n.town;
  r.TaxOfficeName = n.taxOffice;
  TaxOfficeRecord office;
  if (FindTaxOfficeByCode(office, n.taxOffice)) r.TaxOfficeCode = office.Code();
  r.MainPage().OwnAccount = n.bankAccount;
}

void OpenNewReturn(const NewReturn& n, QWidget* parent) {
  // An estate's PIT-36LS is opened by the estate returns' table.
  const std::span<const YearRange> table = n.estate ? std::span<const YearRange>(kEstateReturns) : kNewReturns;
  for (const YearRange& y : table)
    if (n.year >= y.first && n.year <= y.last) {
      y.open(n, parent);
      return;
    }
  MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace pit36lui

void InstallPit36lUi() {
  RegisterHubOpener(hubctl::kPit36L, [](TaxHub& hub) {
    pit36lui::OpenNewReturn(pit36lui::FromHub(hub), QApplication::activeWindow());
  });
  for (const pit36lui::StoredRange& s : pit36lui::kStored)
    RegisterStoredDeclarationOpener(s.symbol, s.first, s.last, CorrectionMatch::Any,
                                    [open = s.open](const StoredDeclaration& row) {
                                      open(row, QApplication::activeWindow());
                                    });
  // The estate returns wrap the hub's openers installed before them: keep
  // their line last.
  InstallEstateReturnsUi();
}
