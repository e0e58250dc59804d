#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>

// A share as a numerator over a denominator (an owner's share in a firm, kept as
// two numbers in the database). A denominator of 0 marks an invalid or missing
// fraction.
class CFraction {
 public:
  constexpr CFraction() = default;
  constexpr CFraction(std::int16_t num, std::uint16_t den) : numerator(num), denominator(den) {}

  // Cross multiplication: 1/2 equals 2/4.
  bool Equals(const CFraction& other) const;
  // numerator / denominator; 0.0 for a zero denominator.
  double ToDouble() const;
  // this += other, reduced. A fraction with a zero numerator or denominator adds
  // nothing (and is replaced when it is this one); a sum that does not fit the
  // 16-bit fields leaves this unchanged.
  CFraction& Add(const CFraction& other);
  // Divides both by their greatest common divisor; 0/x becomes 0/1 and x/0 stays.
  // Returns the new denominator.
  std::uint16_t Reduce();
  // "błąd" for a zero denominator, "1" (or "1/1" with oneAsFraction) for a whole,
  // "0" for a zero numerator, else "numerator/denominator" as stored.
  std::string Format(bool oneAsFraction) const;

  std::int16_t numerator = 0;
  std::uint16_t denominator = 0;
};

static_assert(sizeof(CFraction) == 4);
static_assert(std::is_trivially_copyable_v<CFraction>);

// Euclid's algorithm on |a| and |b|; gcd(a, 0) is |a|.
std::int64_t GreatestCommonDivisor(std::int64_t a, std::int64_t b);

// For test failure messages and logs: "numerator/denominator".
std::ostream& operator<<(std::ostream& out, const CFraction& fraction);
