#pragma once

#include <string>

#include "baseui/ui/dialogs/addrpg.h"
#include "firms/ui/uikit.h"

// The address texts that firm and owner records keep alike, to the address
// page and back. The postal code (the record's own member, shown as the
// mask's digits) and the e-mail (each record's own places) are passed.
template <class Record>
void ShowAddressPage(const Record& r, CAddrPg& a, const std::string& postalCode,
                     const std::string& email) {
  a.countryCode = r.CountryCode();
  a.countryName = r.Country();
  a.province = r.Voivodeship();
  a.county = r.District();
  a.commune = r.Commune();
  a.street = r.Street();
  a.houseNo = r.HouseNumber();
  a.flatNo = r.FlatNumber();
  a.town = r.Town();
  a.postalCode = PostalCodeToMaskData(postalCode);
  a.postOffice = r.PostOffice();
  a.postBox = r.PostBox();
  a.phone = r.Phone();
  a.fax = r.Fax();
  a.email = email;
}

// The page's texts into the record; the stored postal code is returned.
template <class Record>
std::string TakeAddressPage(Record& r, const CAddrPg& a) {
  r.SetCountryCode(a.countryCode);
  r.SetCountry(a.countryName);
  r.SetVoivodeship(a.province);
  r.SetDistrict(a.county);
  r.SetCommune(a.commune);
  r.SetStreet(a.street);
  r.SetHouseNumber(a.houseNo);
  r.SetFlatNumber(a.flatNo);
  r.SetTown(a.town);
  r.SetPostOffice(a.postOffice);
  r.SetPostBox(a.postBox);
  r.SetPhone(a.phone);
  r.SetFax(a.fax);
  return PostalCodeFromMaskData(a.postalCode);
}
