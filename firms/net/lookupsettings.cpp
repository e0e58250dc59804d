/*
 * Every getter here reads the [lookups] section anew at each call and hands over its fallback with
 * it, nothing being kept in between, so a caller that needs one steady value must hold its own
 * copy.
 */
#include "firms/net/lookupsettings.h"

#include <algorithm>

#include "base/settings/machineini.h"

std::string GetRegonHost() {
  return GetMachineIniString(kLookupsSection, "RegonHost", "wyszukiwarkaregon.stat.gov.pl");
}

std::string GetRegonKey() { return GetMachineIniString(kLookupsSection, "RegonKey", ""); }

std::string GetViesHost() { return GetMachineIniString(kLookupsSection, "ViesHost", "ec.europa.eu"); }

std::string GetVatStatusHost() {
  return GetMachineIniString(kLookupsSection, "VatStatusHost", "sprawdz-status-vat.mf.gov.pl");
}

std::string GetOldVatStatusPath() {
  return GetMachineIniString(kLookupsSection, "OldVatStatusPath", "/");
}

std::string GetOldVatStatusField() {
  return GetMachineIniString(kLookupsSection, "OldVatStatusField", "NIP");
}

int GetLookupTimeoutSeconds() {
  // Values outside the range are pulled to its nearer end: 0 gives 1 and 900 gives 300.
  return std::clamp(GetMachineIniInt(kLookupsSection, "Timeout", 30), 1, 300);
}
