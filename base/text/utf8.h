#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character-level access to UTF-8 text, for code that counts, selects or
// classifies characters (validators, fixed-width lines) rather than bytes. The
// decoding itself is platform/win/utf8.h.

// The code points of the text; a malformed byte becomes U+FFFD.
std::u32string ToCodePoints(std::string_view text);

// The UTF-8 form of one code point, and of a sequence of them.
std::string FromCodePoint(char32_t ch);
std::string FromCodePoints(std::u32string_view text);

// The first chars characters of the text (fixed-width text fields); a text
// no longer than that is returned as it stands.
std::string CutToChars(std::string_view text, std::size_t chars);

// The longest beginning of the text that holds at most maxBytes bytes and ends
// at a character boundary (fixed-width byte fields).
std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes);

// The first character of the text (empty for an empty text).
std::string_view Utf8FirstChar(std::string_view text);

// Character classes as the program's Polish classification has them: the
// letters of Windows-1250 (Polish letters among them) count as letters; digits
// are '0' to '9' only.
bool IsLetterPl(char32_t ch);
inline bool IsDigitAscii(char32_t ch) { return ch >= U'0' && ch <= U'9'; }
inline bool IsUpperAscii(char32_t ch) { return ch >= U'A' && ch <= U'Z'; }
inline bool IsLetterOrDigitPl(char32_t ch) { return IsDigitAscii(ch) || IsLetterPl(ch); }
