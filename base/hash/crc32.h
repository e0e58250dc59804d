#pragma once

#include <cstddef>
#include <cstdint>

// Continues the CRC-32 of IEEE 802.3 (as zlib's crc32) over more bytes: 0
// starts a new sum, and a buffer fed in pieces gives the value of the whole.
std::uint32_t UpdateCrc32(const void* data, std::size_t length, std::uint32_t crc);
