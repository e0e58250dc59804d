#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/amount/fraction.h"
#include "base/amount/ratio.h"

// Money: a signed 64-bit count of ten-thousandths (1.00 is 10000), the layout of
// the database's currency fields, so a stored value copies in and out unchanged.
// The smallest 64-bit value is null: no value, or the result of an overflow or of
// arithmetic on a null. Null travels through sums and products and is shown as
// "błąd", so a broken figure is never shown as a plausible number.
class CAmount {
 public:
  static constexpr std::int64_t kNullRaw = INT64_MIN;
  static constexpr std::int64_t kScale = 10000;

  constexpr CAmount() = default;  // zero

  static constexpr CAmount FromRaw(std::int64_t raw) {
    CAmount a;
    a.value_ = raw;
    return a;
  }
  static constexpr CAmount Null() { return FromRaw(kNullRaw); }
  // |whole| units, negated when whole is negative, plus tenThousandths with its
  // own sign: (-5, 2500) is -4.75, (-5, -2500) is -5.25, (0, -500) is -0.05.
  static constexpr CAmount FromParts(std::int32_t whole, std::int32_t tenThousandths) {
    return FromRaw(std::int64_t{whole} * kScale + tenThousandths);
  }

  constexpr std::int64_t GetRaw() const { return value_; }
  constexpr bool IsNull() const { return value_ == kNullRaw; }
  constexpr bool IsZero() const { return value_ == 0; }
  constexpr bool IsNegative() const { return value_ < 0 && value_ != kNullRaw; }

  // The value as a double; null is not tested and converts as the smallest value.
  double ToDouble() const { return static_cast<double>(value_) / 10000.0; }

  // Reads the text whole as ParseDecimalAmount does; false, with this
  // unchanged, for anything else.
  [[nodiscard]] bool Parse(std::string_view text);
  // The lenient reading, for text an entry field has already shaped while it
  // was typed: leading white space, an optional '-', integer digits and up to
  // four digits after a '.', stopping at anything else. Text without digits is
  // zero, an integer part too large is null. Values from outside go through
  // ReadOutsideAmount instead.
  void ParseLeading(std::string_view text);

  // Arithmetic. Every result is null when an operand is null or on overflow.
  // Inline: sums run per row in every walk of the books.
  constexpr CAmount Add(CAmount other) const {
    if (IsNull() || other.IsNull()) return Null();
    std::int64_t sum = 0;
    if (__builtin_add_overflow(value_, other.value_, &sum)) return Null();
    return FromRaw(sum);  // a sum landing on the null pattern is null as well
  }
  constexpr CAmount Negate() const { return IsNull() ? Null() : FromRaw(-value_); }
  CAmount& SubtractAssign(CAmount other) { return *this = Add(other.Negate()); }
  // Signed comparison of the raw values: null is below every other amount.
  constexpr bool Less(CAmount other) const { return value_ < other.value_; }
  // this / other as doubles; a zero divisor follows the floating-point rules.
  double Ratio(CAmount other) const { return ToDouble() / other.ToDouble(); }

  // this = this * n, exact; n = INT32_MIN counts as a null multiplier.
  CAmount& MultiplyAmountInPlace(std::int32_t n);
  // this = this * numerator / denominator with an exact intermediate, truncated
  // toward zero; null when the denominator is 0.
  CAmount& MulDiv(std::int16_t numerator, std::uint16_t denominator);
  // this = this * ratio / 10000; a null ratio makes this null.
  CAmount& MulRatio(CRatio ratio);
  // this = this * numerator / denominator of the fraction.
  CAmount& MulFraction(const CFraction& fraction);
  // To 0..4 decimals, half away from zero (0.005 -> 0.01, -0.005 -> -0.01).
  CAmount& Round(int decimals);
  // To 0..4 decimals, toward zero.
  CAmount& Truncate(int decimals);
  // Half of this, truncated, then rounded to two decimals.
  CAmount& HalveRounded();

  // The one amount formatter. With localeSeparators the decimal and grouping
  // separators are the loaded number-format settings, else '.' and no grouping.
  // Rounds to decimals (0..4) first; null gives "błąd" (counted, see
  // NullAmountsShown); zero gives the empty text unless showZero, and never
  // carries a sign.
  std::string FormatEx(bool localeSeparators, int decimals, bool showZero, bool plusSign,
                       bool grouping) const;
  // "----" for zero, else the grouped locale text.
  std::string FormatOrDash(int decimals) const;
  std::string FormatOrDashUngrouped(int decimals) const;
  // Locale separators, no grouping, no plus sign.
  std::string FormatPlain(bool showZero, int decimals) const;

  CAmount& operator+=(CAmount other) { return *this = Add(other); }
  CAmount& operator-=(CAmount other) { return SubtractAssign(other); }
  friend CAmount operator+(CAmount a, CAmount b) { return a.Add(b); }
  friend CAmount operator-(CAmount a, CAmount b) { return a.SubtractAssign(b); }
  friend constexpr CAmount operator-(CAmount a) { return a.Negate(); }
  // Raw comparisons: equality of the bit patterns (two nulls are equal), order of
  // Less (null smallest).
  friend constexpr bool operator==(CAmount a, CAmount b) { return a.value_ == b.value_; }
  friend constexpr std::strong_ordering operator<=>(CAmount a, CAmount b) {
    return a.value_ <=> b.value_;
  }

 private:
  std::int64_t value_ = 0;
};

static_assert(sizeof(CAmount) == 8);
static_assert(std::is_trivially_copyable_v<CAmount>);
static_assert(std::is_standard_layout_v<CAmount>);

// The makers of an amount from a figure, by what the figure counts. Whole złoty
// and grosze, each with its own sign: Zloty(120000) is 120 000,00,
// Zloty(-10, -50) is -10,50.
constexpr CAmount Zloty(std::int64_t whole, std::int64_t grosze = 0) {
  return CAmount::FromRaw(whole * CAmount::kScale + grosze * 100);
}
// Grosze, hundredths of a złoty: Grosze(1250) is 12,50.
constexpr CAmount Grosze(std::int64_t grosze) { return CAmount::FromRaw(grosze * 100); }
// The amount rounded to whole złoty, half away from zero, as a return's fields are.
inline CAmount RoundedToZloty(CAmount a) { return a.Round(0); }

// Equal bit patterns; two nulls are equal.
constexpr bool AmountEquals(CAmount a, CAmount b) { return a.GetRaw() == b.GetRaw(); }

// a * n, exact, not rounded; null for a null a, for n = INT32_MIN and on overflow.
CAmount MultiplyAmountByInt(CAmount a, std::int32_t n);
// a * x truncated toward zero to ten-thousandths; null when a is null or the
// product does not fit.
CAmount MultiplyAmountByDouble(CAmount a, double x);
// The product of two amounts rounded to two decimals, exact. A null a gives null,
// then a zero a or b gives zero, then a null b gives null.
CAmount MultiplyAmounts(CAmount a, CAmount b);
// A copy of a with MulRatio applied.
CAmount MulAmountByRatio(CAmount a, CRatio ratio);
// The decimals the amount needs to be written whole: from atLeast up to the
// four an amount keeps (12.5 needs 1, 0.0125 needs 4; null needs atLeast).
int AmountDecimals(CAmount a, int atLeast);

// Reads text whole as an xsd:decimal, the form of amounts in files from outside:
// blanks around, an optional '+' or '-', digits with at most one '.', at least
// one digit. Decimals past the fourth must be zeros. False, out untouched, for
// anything else ("1 000.00", "12,50", "1e400") and for a value the amount cannot
// hold; never a partly read or null amount. ReadOutsideAmount with the default
// form, for callers that need no reason.
[[nodiscard]] bool ParseDecimalAmount(std::string_view text, CAmount& out);

// Zero as the empty text (blank) or "----", any other amount with two decimals,
// locale separators and grouping.
std::string FormatAmountOrDash(CAmount amount, bool blank);
std::string FormatAmountOrDashUngrouped(CAmount amount, bool blank);
// Locale separators with grouping, except mode 2: '.' and no grouping (XML).
std::string FormatAmountVariant(CAmount amount, int mode, int decimals, bool showZero);

// The grouping separator between groups of three digits counted from the right;
// empty digits give "0"; without a grouping separator the digits are unchanged.
std::string GroupThousands(std::string_view digits);
// Decimal digits of a whole number through GroupThousands ('-' first when negative).
std::string FormatIntGrouped(long n);

// True when the code differs from the home currency "PLN" (case-sensitive).
bool IsForeignCurrency(std::string_view code);

// How many times the formatter has given "błąd" for a null amount on this
// thread. A null is never printed or written to a file: a printout or a file
// writer takes the count before its figures are formatted and refuses its
// output when the count has grown (a figure past the range reached it).
std::uint64_t NullAmountsShown();
// Keeps the count of this thread as it was while it lives: what the event
// loop paints while a command waits for it belongs to other windows.
class NullAmountsShownKept {
 public:
  NullAmountsShownKept() : kept_(NullAmountsShown()) {}
  ~NullAmountsShownKept();
  NullAmountsShownKept(const NullAmountsShownKept&) = delete;
  NullAmountsShownKept& operator=(const NullAmountsShownKept&) = delete;

 private:
  std::uint64_t kept_;
};

// For test failure messages and logs: "12.3400", or "null".
std::ostream& operator<<(std::ostream& out, CAmount amount);
