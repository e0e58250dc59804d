#include "bank/currency/currencyrate.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "bank/common/wide.h"

namespace {

void StoreLe(std::uint8_t* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t LoadLe(const std::uint8_t* in, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

}  // namespace

std::uint16_t PackCurrencyCode(std::string_view code) {
  unsigned v = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const int c = i < code.size() ? static_cast<unsigned char>(code[i]) : 'A';
    v = v * 26 + static_cast<unsigned>(c - 'A');
  }
  return static_cast<std::uint16_t>(v);
}

void UnpackCurrencyCode(std::uint32_t value, char buffer[4]) {
  unsigned v = value & 0xFFFF;
  for (int i = 2; i >= 0; --i) {
    buffer[i] = static_cast<char>('A' + v % 26);
    v /= 26;
  }
  buffer[3] = '\0';
}

std::string UnpackCurrencyCode(std::uint32_t value) {
  char buffer[4];
  UnpackCurrencyCode(value, buffer);
  return buffer;
}

void CurrencyRate::Set(std::string_view currency, std::int32_t storedRate) {
  if (currency.empty()) currency = kHomeCurrency;
  std::memset(code, 0, sizeof code);
  std::memcpy(code, currency.data(), std::min<std::size_t>(currency.size(), 3));
  const std::int32_t rate = storedRate < 0 ? 0 : storedRate;
  mantissa = static_cast<std::uint32_t>(rate / 10);
  decimals = static_cast<std::uint8_t>(rate % 10);
}

std::int32_t CurrencyRate::Encode() const {
  if (IsHome()) return 10;
  if (mantissa > 99999999 || decimals > 9) return 0;
  return static_cast<std::int32_t>(mantissa * 10 + decimals);
}

bool CurrencyRate::IsHome() const { return std::strncmp(code, kHomeCurrency, 3) == 0; }

void CurrencyRate::FromStored(const std::uint8_t stored[8]) {
  if (stored[0] == 0xFF && stored[1] == 0xFF) {
    UnpackCurrencyCode(LoadLe(stored + 2, 2), code);
    const auto rate = static_cast<std::int32_t>(LoadLe(stored + 4, 4));
    const std::string kept = code;
    Set(kept, rate);
  } else if (stored[2] != 0) {
    std::memcpy(code, stored + 2, 3);
    code[3] = '\0';
    mantissa = (std::uint32_t{stored[5]} & 0x0F) << 16 | LoadLe(stored + 6, 2);
    decimals = static_cast<std::uint8_t>((stored[5] >> 4) + 4);
  } else {
    *this = CurrencyRate();
  }
}

void CurrencyRate::FromStored(std::int64_t raw) {
  std::uint8_t bytes[8];
  StoreLe(bytes, static_cast<std::uint64_t>(raw), 8);
  FromStored(bytes);
}

void CurrencyRate::ToStored(std::uint8_t stored[8]) const {
  stored[0] = stored[1] = 0xFF;
  StoreLe(stored + 2, PackCurrencyCode(code), 2);
  const auto rate = static_cast<std::uint32_t>(MakeStoredRate(mantissa, decimals));
  StoreLe(stored + 4, rate, 4);
}

std::int64_t CurrencyRate::ToStoredRaw() const {
  std::uint8_t bytes[8];
  ToStored(bytes);
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[i];
  return static_cast<std::int64_t>(v);
}

bool CurrencyRate::RateDiffers(const CurrencyRate& other) const {
  const int common = std::max(decimals, other.decimals);
  return U128{mantissa} * Pow10U128(common - decimals) !=
         U128{other.mantissa} * Pow10U128(common - other.decimals);
}

std::int32_t MakeStoredRate(std::uint64_t mantissa, int decimals) {
  if (decimals < 0 || decimals > 9) return 0;
  while (mantissa > (INT32_MAX - static_cast<std::uint64_t>(decimals)) / 10) {
    if (decimals == 0) return 0;
    mantissa = mantissa / 10 + (mantissa % 10 >= 5 ? 1 : 0);
    --decimals;
  }
  return static_cast<std::int32_t>(mantissa * 10 + static_cast<std::uint64_t>(decimals));
}

std::int64_t EcbCrossRate(std::uint64_t currencyMantissa, int currencyDecimals,
                          std::uint64_t euroMantissa, int euroDecimals) {
  if (currencyMantissa == 0) return -1;
  const int difference = euroDecimals - currencyDecimals;
  const int power = difference > 5 ? 0 : 6 - difference;
  if (power > 20) return -1;
  const U128 numerator = U128{euroMantissa} * Pow10U128(power);
  U128 result = numerator / currencyMantissa;
  // Half up: the remainder doubled against the divisor.
  if ((numerator % currencyMantissa) * 2 >= currencyMantissa) ++result;
  if (result > INT32_MAX) return -1;
  return static_cast<std::int64_t>(result);
}
