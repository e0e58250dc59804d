#include "base/amount/fraction.h"

#include <ostream>

bool CFraction::Equals(const CFraction& other) const {
  return std::int64_t{numerator} * other.denominator == std::int64_t{other.numerator} * denominator;
}

double CFraction::ToDouble() const {
  if (denominator == 0) return 0.0;
  return static_cast<double>(numerator) / denominator;
}

CFraction& CFraction::Add(const CFraction& other) {
  if (numerator == 0 || denominator == 0) {
    *this = other;
    return *this;
  }
  if (other.numerator == 0 || other.denominator == 0) return *this;
  // 64 bits: two 16-bit cross products can pass the 32-bit range together.
  std::int64_t n =
      std::int64_t{other.denominator} * numerator + std::int64_t{denominator} * other.numerator;
  std::int64_t d = std::int64_t{denominator} * other.denominator;
  const std::int64_t gcd = GreatestCommonDivisor(n, d);  // d > 0, so gcd > 0
  n /= gcd;
  d /= gcd;
  if (d <= 65535 && n >= -32768 && n <= 32767) {
    numerator = static_cast<std::int16_t>(n);
    denominator = static_cast<std::uint16_t>(d);
  }
  return *this;
}

std::uint16_t CFraction::Reduce() {
  if (denominator == 0) return 0;
  if (numerator == 0) {
    denominator = 1;
    return denominator;
  }
  const auto gcd = static_cast<int>(GreatestCommonDivisor(numerator, denominator));
  numerator = static_cast<std::int16_t>(numerator / gcd);
  denominator = static_cast<std::uint16_t>(denominator / gcd);
  return denominator;
}

std::string CFraction::Format(bool oneAsFraction) const {
  if (denominator == 0) return "błąd";
  if (numerator == denominator) return oneAsFraction ? "1/1" : "1";
  if (numerator == 0) return "0";
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::int64_t GreatestCommonDivisor(std::int64_t a, std::int64_t b) {
  std::uint64_t x = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  std::uint64_t y = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
  while (y != 0) {
    const std::uint64_t r = x % y;
    x = y;
    y = r;
  }
  return static_cast<std::int64_t>(x);
}

std::ostream& operator<<(std::ostream& out, const CFraction& fraction) {
  return out << fraction.numerator << '/' << fraction.denominator;
}
