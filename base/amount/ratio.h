#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>

// A rate in ten-thousandths of one as a signed 16-bit number: 10000 is 100 %,
// 2300 is 23 %. The bit pattern 0x8000 is null (no rate), so the usable range is
// -32767 to 32767 (±327.67 %). Tax and contribution rates are stored this way.
class CRatio {
 public:
  static constexpr std::int16_t kNullValue = INT16_MIN;

  constexpr CRatio() = default;  // zero
  constexpr explicit CRatio(std::int16_t value) : value_(value) {}
  static constexpr CRatio Null() { return CRatio(kNullValue); }

  constexpr std::int16_t GetValue() const { return value_; }
  constexpr bool IsNull() const { return value_ == kNullValue; }

  // a + b; null when either is null or the sum leaves -32767..32767.
  static CRatio Add(CRatio a, CRatio b);
  // A plain number (0.23 for 23 %) times 10000, rounded half away from zero;
  // null when it does not fit.
  static CRatio FromDouble(double x);
  // Thousandths, (value + 5) / 10; null stays -32768.
  std::int16_t ToPerMille() const;
  // n * 10; null when n is outside -3276..3276.
  static CRatio FromPerMille(int n);

  // The ratio through the amount formatter, no plus sign and no grouping: with 4
  // decimals as a plain number, or with asPercent as per cent with 2 decimals.
  // trimZeros cuts trailing zeros and then a trailing decimal separator;
  // percentSign appends '%' to a non-empty text. Null gives "błąd".
  std::string Format(bool percentSign, bool showZero, bool asPercent, bool localeSeparators,
                     bool trimZeros) const;

  friend constexpr bool operator==(CRatio a, CRatio b) { return a.value_ == b.value_; }

 private:
  std::int16_t value_ = 0;
};

static_assert(sizeof(CRatio) == 2);
static_assert(std::is_trivially_copyable_v<CRatio>);

// For test failure messages and logs: the raw value, or "null".
std::ostream& operator<<(std::ostream& out, CRatio ratio);
