#pragma once

#include "firms/firmrecord.h"

// The record of the payroll tests' firm as a payer that is a legal person,
// not saved yet.
inline FirmRecord LegalPersonPayerFirm() {
  FirmRecord firm;
  firm.SetShortName("Stolarnia");
  firm.fullName = "Stolarnia Dębowa Sp. z o.o.";
  firm.SetNip("526-025-02-74");
  firm.SetFlags(firmflag::kLegalPerson);
  return firm;
}
