#pragma once

#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "base/validators/errorrange.h"

// Checks of the Polish identifiers. Validators return the Polish reason why the
// text is wrong (meant to follow "Niepoprawny NIP" or a field name), empty when
// it is valid, and write the characters to select into errorRange when given.
// Positions count characters, not bytes.

// "niedozwolona spacja", "niedozwolony myślnik" or "niedozwolony znak 'x'", then
// " na N. miejscu" (index + 1), then " (powinna być cyfra)" when expectDigit.
std::string FormatBadCharReason(char32_t ch, int index, bool expectDigit);

// The tax number NIP: ten digits, with dashes in the form 123-456-78-90 or
// 123-45-67-890 unless noDashes; skipPrefix starts reading after the first two
// characters (a "PL" prefix).
std::string ValidateNip(std::string_view text, bool skipPrefix, bool noDashes,
                        ErrorRange* errorRange = nullptr);
bool IsValidNip(std::string_view text, bool noDashes);

// When the NIP is not valid, shows "Niepoprawny NIP "...":" with the reason,
// OK and Cancel with Cancel the default. Cancel returns true (the caller puts
// the focus back and selects errorRange); a valid number or OK returns false.
bool CheckNipMsg(std::string_view text, bool noDashes, ErrorRange* errorRange = nullptr);

// The box of CheckNipMsg for a number of the kind named ("NIP", "PESEL",
// "REGON") and its reason: true when the user chose Cancel (to correct it).
bool AskToCorrectNumber(std::string_view kind, std::string_view text, const std::string& reason);

bool IsValidPesel(std::string_view text);
// The birth date of a PESEL by its century code; 0 when the month code is
// unknown, the first six characters are not digits, or the date does not exist.
PackedDate BirthDateFromPesel(std::string_view text);

// The statistical number REGON of nine digits.
bool IsValidRegon9(std::string_view text);
// The REGON of fourteen digits (a local unit): its own check digit and a
// valid nine-digit REGON of its entity in front.
bool IsValidRegon14(std::string_view text);
// The eight-digit bank sort code of a Polish account.
bool IsValidBankSortCode(std::string_view text);

// Every character '0' to '9' (the empty text included).
bool IsDigitsOnly(std::string_view text);
// Fewer than 11 characters.
bool IsShortTaxNumber(std::string_view text);
