#include "jpk/common/jpkfirm.h"

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/xml/xmlstream.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmrecord.h"
#include "firms/taxoffice.h"
#include "jpk/common/jpkhelpers.h"

bool JpkFirmNip(const FirmRecord& firm, std::string& digits) {
  digits = DigitsOnly(firm.Nip());
  if (IsJpkFirmNip(digits)) return true;
  MsgBox("Firma ma niepoprawny NIP");
  return false;
}

bool JpkTaxOfficeCode(const FirmRecord& firm, std::string& code) {
  code.clear();
  TaxOfficeRecord office;
  if (FindTaxOfficeByName(office, firm.TaxOffice())) code = office.Code();
  return CheckTaxOfficeCode(code, true);
}

void WriteJpkFirmIdentity(XmlStreamWriter& w, const FirmRecord& firm, const std::string& nip, bool etd, bool regon) {
  w.Start("IdentyfikatorPodmiotu");
  w.Leaf("NIP", nip, etd);
  w.Leaf("PelnaNazwa", firm.fullName, etd);
  if (regon) w.Leaf("REGON", firm.Regon(), true);
  w.End();
}

void WriteJpkFirmAddress(XmlStreamWriter& w, const FirmRecord& firm, std::string_view country, bool etd, bool post) {
  w.Start("AdresPodmiotu");
  w.Leaf("KodKraju", country, etd);
  w.Leaf("Wojewodztwo", firm.Voivodeship(), etd);
  w.Leaf("Powiat", firm.District(), etd);
  w.Leaf("Gmina", firm.Commune(), etd);
  w.Leaf("Ulica", firm.Street(), etd);
  w.Leaf("NrDomu", firm.HouseNumber(), etd);
  w.Leaf("NrLokalu", firm.FlatNumber(), etd);
  w.Leaf("Miejscowosc", firm.Town(), etd);
  w.Leaf("KodPocztowy", firm.postalCode, etd);
  if (post) w.Leaf("Poczta", firm.PostOffice(), etd);
  w.End();
}
