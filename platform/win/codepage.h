#pragma once

#include <string>
#include <string_view>

namespace platform::win {

// The single-byte code pages that files and peers of the program use on disk
// (852 is the DOS Latin-2 page of older bank programs).
enum class CodePage { Windows1250, Iso8859_2, Cp852 };

// Bytes of the code page to UTF-8. Bytes the code page leaves undefined become '?'.
std::string ToUtf8(std::string_view bytes, CodePage cp);

// UTF-8 to bytes of the code page. Characters the code page cannot hold, and
// malformed UTF-8, become '?'.
std::string FromUtf8(std::string_view utf8, CodePage cp);

// Unicode code point of one byte of the code page, or 0xFFFD when undefined.
char32_t ByteToUnicode(unsigned char byte, CodePage cp);

// The byte of the code page for a code point, or -1 when it has none.
int UnicodeToByte(char32_t ch, CodePage cp);

// The first character of UTF-8 text the code page cannot hold (malformed
// UTF-8 counts as U+FFFD), or 0 when it holds them all.
char32_t FirstCharOutside(std::string_view utf8, CodePage cp);

bool IsValidUtf8(std::string_view text);

// Text that is valid UTF-8 comes back unchanged; anything else is read as
// Windows-1250 (files written by older tools).
std::string Utf8OrWindows1250(std::string_view bytes);

}  // namespace platform::win
