#pragma once

#include <string>

#include "base/dates/packeddate.h"
#include "edeclarations/register/edekregister.h"

// The register's filler data of a declaration: the tax office's name, the
// address's country text (empty where the form has none), who filled it in
// and when.
inline EdekFillerData MakeFillerData(const std::string& officeName, const std::string& countryName,
                                     const std::string& firstName, const std::string& surname,
                                     const std::string& phone, PackedDate fillDate) {
  EdekFillerData f;
  f.date_filled = fillDate;
  f.US = officeName;
  f.kraj1 = countryName;
  f.first_name = firstName;
  f.last_name = surname;
  f.phone = phone;
  return f;
}
