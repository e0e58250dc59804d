#pragma once

#include <string>
#include <string_view>

#include "base/validators/errorrange.h"

// VAT numbers of the EU member states (and of Northern Ireland, Great Britain):
// a Polish NIP, or a country prefix and the national form of that country. The
// reason is empty for a valid number; foreignOnly refuses Polish numbers.
std::string ValidateEuVatNumber(std::string_view text, bool foreignOnly,
                                ErrorRange* errorRange = nullptr);
bool IsValidEuVatNumber(std::string_view text, bool foreignOnly);

// As CheckNipMsg, for an EU VAT number.
bool CheckEuVatNumberMsg(std::string_view text, bool foreignOnly, ErrorRange* errorRange = nullptr);

// The two-letter country of a tax number: the prefix of a valid EU VAT number,
// "PL" for a valid NIP without prefix, "GR" for a valid number beginning "EL",
// else the empty text.
std::string CountryFromTaxNumber(std::string_view text);

// The VAT identifier to store: a text beginning with neither a digit nor "PL"
// as it is, otherwise "PL" and the text's digits; cut to 15 characters.
std::string MakeVatIdWithPrefix(std::string_view text);
