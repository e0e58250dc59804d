#pragma once

#include <string>
#include <string_view>

class FirmRecord;

// Address texts of firms, owners and contractors.

// a, ", " and b; the separator only when both are not empty.
std::string JoinCommaSeparated(std::string_view a, std::string_view b);

// Empty for an empty value; else the prefix, a blank when the prefix is not
// empty, and the value (postal code and town).
std::string JoinPrefixedValue(std::string_view prefix, std::string_view value);

// The street; when there is a house number, a blank (only after a non-empty
// street) and the house number; then, whenever there is a flat number, " m."
// and the flat number.
std::string FormatStreetLine(std::string_view street, std::string_view house,
                             std::string_view flat);

// The digits of the text in order, at most five, with a dash as soon as the
// second digit is taken ("12" gives "12-", "12345" and more "12-345"); all
// other characters dropped; no digits give the empty text.
std::string FormatPostalCode(std::string_view text);

// The payer's address line of transfers: postal code and town, then the
// street line, joined by ", "; longer than 35 characters, the same without
// the postal code.
std::string FirmPayerAddress(const FirmRecord& record);
