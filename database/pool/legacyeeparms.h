#pragma once

#include <cstdint>

// The 512-byte employee-parameter record of the legacy file eeparms.tsu, as an
// upgrade step holds it in memory: the 16-bit flag word at offset 11 (bits 4
// and 5: prog), the cost-deduction and tax-free-amount bytes at 13 and 14,
// and four bonus components of 42 bytes from offset 97 (amount, description,
// a code of two characters and NUL at 136, 178, 220 and 262).
struct LegacyEeParmsRec {
  std::uint8_t data[512] = {};

  // The defaults of a new record: the flag word 0x7F02 and both settings 1
  // (one little-endian 0x01017F02 at 11), and the code "21" in each bonus.
  void SetDefaults();
  // Sets (on) or clears the mask's bits of the flag word; the new word.
  std::uint16_t SetFlag(std::uint16_t mask, bool on);
  // prog (0 to 3) into bits 4 and 5 of the flag word.
  void SetProg(int prog);
  std::uint16_t FlagWord() const;

 private:
  void SetFlagWord(std::uint16_t word);
};
