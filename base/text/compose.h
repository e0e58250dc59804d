#pragma once

#include <string>
#include <string_view>

// Small compositions of texts.

// base, followed by '/' and part when part is not empty.
std::string AppendSlashPart(std::string_view base, std::string_view part);

// The first character of letter, ". " and the text (a short name such as
// "J. Kowalski"); the text alone when letter is empty.
std::string FormatLetteredItem(std::string_view letter, std::string_view text);

// The text without blanks, tabs, carriage returns and line feeds at its ends.
std::string TrimBlanks(std::string_view text);
// Tabs, carriage returns and line feeds become blanks, blanks at both ends are
// removed and every run of blanks becomes one.
std::string NormalizeSpaces(std::string_view text);

// A field of an outside file with the value that was refused there, as a
// message names them: name, a blank and the value in double quotes, its
// control characters shown as blanks and cut to 40 characters with "...".
std::string NamedOutsideValue(std::string_view name, std::string_view value);

// Percent-encoding of the bytes of the text: 'A'-'Z', 'a'-'z', digits and "-_."
// stay; a blank becomes '+' unless spaceAsPercent; every other byte "%XX".
// Callers convert the text to the code page the peer expects first.
std::string UrlEncode(std::string_view text, bool spaceAsPercent);
