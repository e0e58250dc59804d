#pragma once

#include <string>
#include <string_view>

class FirmRecord;
class XmlStreamWriter;

// The firm checks the JPK writers share; each tells the user what is wrong.

// The firm's NIP as digits: ten digits, not beginning with 0, not 0 at both
// the second and third place, the check digit right; else "Firma ma
// niepoprawny NIP" and false.
bool JpkFirmNip(const FirmRecord& firm, std::string& digits);
// The four-digit code of the firm's tax office (looked up by the office's
// name kept with the firm); a code that is not four digits is refused with
// "Niepoprawny kod urzędu skarbowego".
bool JpkTaxOfficeCode(const FirmRecord& firm, std::string& code);

// The firm's part of Podmiot1 that the JPK files share. IdentyfikatorPodmiotu:
// NIP and PelnaNazwa (etd-prefixed when `etd`), REGON when `regon`.
void WriteJpkFirmIdentity(XmlStreamWriter& w, const FirmRecord& firm, const std::string& nip, bool etd, bool regon);
// AdresPodmiotu of a Polish address (etd-prefixed when `etd`), Poczta when `post`.
void WriteJpkFirmAddress(XmlStreamWriter& w, const FirmRecord& firm, std::string_view country, bool etd, bool post);
