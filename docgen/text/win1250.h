#pragma once

#include <string>
#include <string_view>

// Text at the library's borders: UTF-8 inside the program, Windows-1250 in PDF
// strings and form files.
namespace quorin {

// Characters Windows-1250 cannot hold, and malformed UTF-8, become '?'.
std::string ToWin1250(std::string_view utf8);
// Codes Windows-1250 leaves undefined become '?'.
std::string FromWin1250(std::string_view bytes);

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace quorin
