#include "database/pool/legacyeeparms.h"

#include <cstring>
#include <initializer_list>

void LegacyEeParmsRec::SetDefaults() {
  const std::uint32_t value = 0x01017F02u;
  for (int i = 0; i < 4; ++i) data[11 + i] = static_cast<std::uint8_t>(value >> (8 * i));
  for (const int at : {136, 178, 220, 262}) std::memcpy(data + at, "21", 3);
}

std::uint16_t LegacyEeParmsRec::FlagWord() const {
  return static_cast<std::uint16_t>(data[11] | (data[12] << 8));
}

void LegacyEeParmsRec::SetFlagWord(std::uint16_t word) {
  data[11] = static_cast<std::uint8_t>(word & 0xFF);
  data[12] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t LegacyEeParmsRec::SetFlag(std::uint16_t mask, bool on) {
  const std::uint16_t word = on ? static_cast<std::uint16_t>(FlagWord() | mask)
                                : static_cast<std::uint16_t>(FlagWord() & ~mask);
  SetFlagWord(word);
  return word;
}

void LegacyEeParmsRec::SetProg(int prog) {
  SetFlagWord(static_cast<std::uint16_t>((FlagWord() & ~0x30u) |
                                         ((static_cast<unsigned>(prog) & 3u) << 4)));
}
