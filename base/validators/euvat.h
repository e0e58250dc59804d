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

// The one form of a VAT number that keys and comparisons take (art. 97 ust.
// 10 of the VAT act: the country's code and the number make one VAT number):
// blanks, dashes and dots dropped, small letters made capitals, the code
// once, before the number. A country given apart ("DE" and "136695976"), a
// number holding it ("DE136695976") and both ("DE" and "DE136695976") give
// one form; Greece's country GR gives its VAT prefix EL. A valid EU VAT
// number keeps its own prefix whatever country stands beside it. Without a
// country a number beginning with a digit is a Polish NIP: "PL" and its
// digits.
// Empty for an empty number.
std::string VatIdKey(std::string_view country, std::string_view number);

// A party's number as a VAT number of its country: a number beside a member
// state other than Poland that makes a valid VAT number of it is that
// number in the one form of VatIdKey, whatever its first character (EL for
// Greece: "DE" and "811234567" are DE811234567, "ES" and "B12345674"
// ESB12345674, "AT" and "U12345675" ATU12345675). Digits that make none are
// that state's number still, to be told by its rules, unless they are a
// Polish NIP (the country beside it then is a mismatch to tell); any other
// number as it is.
std::string BuyerVatNumber(std::string_view country, std::string_view nip);

// The VAT identifier to store: VatIdKey of the text alone, cut to 15
// characters.
std::string MakeVatIdWithPrefix(std::string_view text);

// The key VATN keeps of a party (a contractor, an invoice's buyer): its
// number as a VAT number of its country (BuyerVatNumber) in the stored form,
// so "DE" and "811234567" are DE811234567 in every table. Rows stored before
// keyed the number alone (MakeVatIdWithPrefix of it: PL811234567); lookups
// try that form after this one.
std::string PartyVatKey(std::string_view country, std::string_view nip);

// As CheckEuVatNumberMsg for a party's number beside its country: a number
// that BuyerVatNumber makes a number of that member state ("DE" and
// "811234567") is checked by that state's rules, the whole text marked; any
// other as it is.
bool CheckPartyVatNumberMsg(std::string_view country, std::string_view nip,
                            ErrorRange* errorRange = nullptr);

// Whether a row found under an older key of the party keyed `key` (its
// number alone, PL811234567) is that party: its own country and number give
// that key, or it has no country and its number is no Polish NIP (a row
// stored before the country was kept). A genuine Polish party under that
// older key (a 10-digit number valid in both states) or a row of another
// country is not.
bool IsPartyUnderOlderKey(std::string_view rowCountry, std::string_view rowNip,
                          std::string_view key);
