#include "jpk/common/jpkfirm.h"

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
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
