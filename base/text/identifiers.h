#pragma once

#include <string>
#include <string_view>

// Tax numbers and bank accounts as the user sees them.

// The text's digits only, in order.
std::string DigitsOnly(std::string_view text);

// The digits of the text in the pattern 999-999-99-99; when they run out the
// result ends at the first unfilled place (12345 gives 123-45); digits beyond
// the tenth are ignored. With asIs the text unchanged.
std::string FormatNipDashed(std::string_view text, bool asIs);

// A blank every four characters; an account without country prefix (beginning
// with a digit) has a first group of two (12 3456 7890 ...), one with a prefix
// of four (PL12 3456 ...).
std::string GroupAccountDigits(std::string_view account);

// A valid account grouped (with its country prefix as keepPrefix says); else,
// with withBic, "account (BIC: code)" of an "account/BIC" text; else the text.
std::string FormatBankAccount(std::string_view text, bool keepPrefix, bool withBic);
