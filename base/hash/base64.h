#pragma once

#include <cstddef>
#include <string>

// Base64 of RFC 4648 with "=" padding.

// The Base64 text of length bytes; with lineBreaks a CR LF after every 76
// characters, never at the end.
std::string Base64Encode(const void* data, std::size_t length, bool lineBreaks);

// Decodes length characters into out (room for length * 3 / 4 bytes) and
// returns the number of bytes written, or -1 for text that is not Base64:
// white space is skipped anywhere, padding is required and only at the end.
long Base64Decode(const char* text, std::size_t length, void* out);
