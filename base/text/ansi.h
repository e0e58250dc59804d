#pragma once

#include <string>
#include <string_view>

// The Windows-1250 form of texts ("ANSI") at the borders of files and peers
// that keep it.

// Windows-1250 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view text);
// UTF-8 to Windows-1250; characters the code page lacks become '?'.
std::string Utf8ToAnsi(std::string_view text);
