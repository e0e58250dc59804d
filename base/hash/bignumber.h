#pragma once

#include <cstddef>
#include <string>

// The decimal text of the unsigned integer whose bytes are given least
// significant first (a certificate serial number as the key store keeps it):
// no sign, no grouping, no leading zeros; "0" for zero or no bytes.
std::string BigNumberToDecimal(const unsigned char* bytes, std::size_t length);
