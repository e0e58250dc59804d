#pragma once

#include <string_view>

// Symbols of the goods and services (PKWiU), combined nomenclature (CN) and
// building (PKOB) classifications. Each format test accepts a leading "ex ".

// Up to 10 characters, '.' at the 3rd, 6th and 9th, digits elsewhere, at least
// two characters, not ending with '.' (01.11, 01.11.1, 01.11.11.0).
bool IsValidPkwiuFormat(std::string_view text);
// Digits with a blank at the 5th and 8th character, 4, 7 or 10 characters
// (1234, 1234 56, 1234 56 78).
bool IsValidCnCodeFormat(std::string_view text);
// One to four digits (the form of a PKOB symbol).
bool IsValidCnPrefixFormat(std::string_view text);

// True when the symbol may be saved: empty, "PKOB " and a PKOB symbol, or a
// PKWiU or CN symbol; asks the user when the symbol may also be a PKOB one or
// belongs to none of the three, and says "Niepoprawny symbol PKOB" for a wrong
// "PKOB " symbol.
bool ValidateClassificationSymbol(std::string_view text);
