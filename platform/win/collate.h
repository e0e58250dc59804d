#pragma once

#include <string>
#include <string_view>

namespace platform::win {

// Polish alphabetical comparison of UTF-8 texts, the order of the Windows
// comparison functions under the Polish locale that the database engine and the
// program's lists used: letters in Polish alphabet order (a ą b c ć d e ę ... ł
// ... ń ... ó ... ś ... ź ż; other Latin letters with diacritics right after
// their base letter), digits before letters, other characters by code point
// before digits, optionally without regard to case. With case, texts that tie
// without it put lower case first, then compare by bytes. Returns -1, 0 or 1.
// The database layer registers it as the collation of text columns;
// lstrcmpi-style callers use it with ignoreCase.
int ComparePolish(std::string_view a, std::string_view b, bool ignoreCase = true);

// A byte string whose plain byte order is the ComparePolish order (for keys
// kept in sorted containers and indexes).
std::string PolishSortKey(std::string_view text, bool ignoreCase = true);

// ComparePolish(a, b, true) == 0: the same text without regard to case (the
// comparison of section, key and value names of the settings stores).
bool EqualsNoCasePl(std::string_view a, std::string_view b);

// Upper and lower case of UTF-8 text, Polish letters included.
std::string ToUpperPl(std::string_view text);
std::string ToLowerPl(std::string_view text);

}  // namespace platform::win
