#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The home currency.
inline constexpr const char* kHomeCurrency = "PLN";

// A three-letter code as one 16-bit number in base 26 ("A" = 0, the last
// letter least significant): ((c1 - 'A') * 26 + (c2 - 'A')) * 26 + (c3 - 'A').
std::uint16_t PackCurrencyCode(std::string_view code);
// The three capital letters and a NUL of a packed code; only the low 16 bits
// count, so values above 17575 wrap in the first letter.
void UnpackCurrencyCode(std::uint32_t value, char buffer[4]);
std::string UnpackCurrencyCode(std::uint32_t value);

// A currency and its rate in złoty: the value of one unit is mantissa / 10 to
// the power of decimals. Stored in tables as one 32-bit integer, mantissa * 10
// + decimals (10 is 1, the rate of "PLN"), and in an 8-byte form in a currency
// column (ToStored).
struct CurrencyRate {
  char code[4] = {'P', 'L', 'N', '\0'};
  std::uint32_t mantissa = 10000;
  std::uint8_t decimals = 4;

  // The code (its first three characters; an empty code is "PLN") and a
  // stored rate: mantissa rate / 10, decimals rate mod 10. A negative stored
  // rate is no rate (mantissa and decimals 0): a rate is never below zero.
  void Set(std::string_view currency, std::int32_t storedRate);
  // The stored rate: 10 for "PLN"; otherwise mantissa * 10 + decimals, or 0
  // when the mantissa is above 99999999 or the decimals above 9.
  std::int32_t Encode() const;

  // The 8-byte stored form: when the first 16-bit word is 0xFFFF, the packed
  // code in bytes 2-3 and the stored rate in bytes 4-7; else, when byte 2 is
  // not 0, the older form (code in bytes 2-4, mantissa bits 16-19 in the low
  // nibble of byte 5 and bits 0-15 in bytes 6-7, decimals the high nibble of
  // byte 5 plus 4); else "PLN" at 1 (10000, 4 decimals). Never fails.
  void FromStored(const std::uint8_t stored[8]);
  // The same from the raw value of the currency column holding it.
  void FromStored(std::int64_t raw);
  // The new 8-byte form: 0xFFFF, the packed code, the stored rate, whatever
  // the code ("PLN" included). A rate whose stored integer would pass 32 bits
  // loses decimals, rounded, until it fits; one that cannot fit stores 0.
  void ToStored(std::uint8_t stored[8]) const;
  std::int64_t ToStoredRaw() const;

  // True when the two rates differ once their decimals are aligned
  // (4.3000 and 4.30 are the same rate).
  bool RateDiffers(const CurrencyRate& other) const;

  std::string Code() const { return code; }
  bool IsHome() const;
  // "PLN", or a foreign currency with a rate above zero.
  bool HasRate() const { return IsHome() || mantissa > 0; }
};

// A stored rate above zero (mantissa * 10 + decimals with a mantissa of at
// least 1); 0 to 9 is no rate, and a negative one is none either.
inline bool IsPositiveRate(std::int32_t storedRate) { return storedRate >= 10; }

// mantissa * 10 + decimals as a stored rate; a value that does not fit 32 bits
// (signed) loses decimals, rounded half up, until it does; 0 when it cannot
// (and for decimals above 9).
std::int32_t MakeStoredRate(std::uint64_t mantissa, int decimals);

// The złoty value of one unit of a currency from the euro reference rates: the
// currency's rate per euro (mantissa, decimals) and the euro's rate in złoty;
// an integer with six decimals: euro mantissa * 10^(6 - (euro decimals -
// currency decimals)) / currency mantissa, rounded half up; the power is left
// out when the difference of decimals is above 5. -1 when the currency
// mantissa is 0 or the result passes 32 bits.
std::int64_t EcbCrossRate(std::uint64_t currencyMantissa, int currencyDecimals,
                          std::uint64_t euroMantissa, int euroDecimals);
