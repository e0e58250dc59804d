#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<unsigned char>;

// Bytes from the system's cryptographic random source; false when it fails.
bool RandomBytes(void* out, std::size_t length);
Bytes RandomBytes(std::size_t length);

// Overwrites the text (a PIN, a password) before it is emptied, so that it
// does not linger in freed memory.
void WipeSecret(std::string& secret);
void WipeBytes(Bytes& secret);

}  // namespace platform::crypto
