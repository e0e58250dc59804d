#pragma once

#include <cstdint>
#include <string>

// What the health tables' readers, models and printouts share.
namespace healthcol {

// A column of a monthly series ("income" and 5: "income5").
inline std::string Nth(const char* prefix, int n) { return prefix + std::to_string(n); }

// Bit k of a month mask.
inline bool Bit(std::uint16_t mask, int k) { return ((mask >> k) & 1u) != 0; }

}  // namespace healthcol
