#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/dates/date.h"

class FirmRecord;

// One entity of the statistics office's REGON register ("GUS").
struct GusData {
  // In: the NIP or REGON to look for, and the date the caller asks about. The
  // register answers its current data; the date is kept for the caller.
  std::string number;
  CDate date;
  // Out: the register's texts.
  std::string nip;
  std::string regon;
  std::string name;
  std::string voivodeship;
  std::string county;
  std::string commune;
  std::string town;
  std::string postalCode;
  std::string postOffice;
  std::string street;
  std::string houseNumber;
  std::string flatNumber;
  // P legal person, F natural person, LP and LF their local units.
  std::string kind;

  // Postal code and town, ", ", then street, house number and " m." with the
  // flat number; empty parts are left out.
  std::string FormatAddress() const;
  // A new firm's sheet starts from these: full and short name (cut to its 60
  // characters), NIP, REGON (the entity's nine digits) and the address fields.
  void ApplyTo(FirmRecord& firm) const;
};

// How a number typed for the register reads: a valid NIP (a "PL" prefix and
// dashes allowed), or a valid REGON of 9 or 14 digits (blanks and dashes
// allowed); told apart by length and check digit.
enum class RegonNumberKind { Invalid, Nip, Regon };
RegonNumberKind ClassifyRegonNumber(std::string_view text, std::string* digits);

// The register's answer to one search.
enum class RegonSearch {
  Found,     // one or more entities
  NotFound,  // an answer: no entity has the number
  Failed,    // no answer; the reason has been shown
};

// Searches the register by NIP or REGON (BIR 1.1 at [lookups] "RegonHost"):
// logs in with the user key of [lookups] "RegonKey", searches with the
// session id, logs out. Without a key the user is told and nothing is sent;
// an invalid number is told too ("Niepoprawny NIP lub REGON"). The entities
// found keep the date of the request.
RegonSearch SearchRegonRegister(const GusData& request, std::vector<GusData>& found);

// The address of a company looked up by its NIP, the given name choosing among
// several entities; an unknown (or invalid) NIP gives true with an empty
// address, so that one unregistered contractor does not end a whole import.
// False only when the register could not be asked (the reason shown).
bool RegonAddressByNip(std::string_view nipDigits, std::string_view name, std::string& address);
