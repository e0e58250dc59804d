#include "base/amount/amount.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "base/amount/numberformat.h"
#include "base/text/outsidevalue.h"

namespace {

constexpr std::string_view kAmountErrorText = "błąd";

thread_local std::uint64_t g_nullAmountsShown = 0;

// The text of a null amount, counted.
std::string NullAmountText() {
  ++g_nullAmountsShown;
  return std::string(kAmountErrorText);
}

// Weight of one unit of the last kept decimal, in ten-thousandths.
constexpr std::int64_t kAmountDecimalWeight[5] = {10000, 1000, 100, 10, 1};

int ClampAmountDecimals(int decimals) { return decimals < 0 ? 0 : decimals > 4 ? 4 : decimals; }

std::uint64_t AmountMagnitude(std::int64_t raw) {
  return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

// A magnitude below 2^63 with its sign; anything larger does not fit and is null.
CAmount SignedAmountOrNull(unsigned __int128 magnitude, bool negative) {
  if (magnitude >> 63) return CAmount::Null();
  const auto m = static_cast<std::int64_t>(magnitude);
  return CAmount::FromRaw(negative ? -m : m);
}

std::string GroupAmountDigits(std::string_view digits, std::string_view separator) {
  if (digits.empty()) return "0";
  if (separator.empty()) return std::string(digits);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.append(separator);
    out.push_back(digits[i]);
  }
  return out;
}

std::string AmountUnsignedDigits(std::uint64_t n) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

bool IsAmountSpaceAt(std::string_view text, std::size_t i, std::size_t* width) {
  const char c = text[i];
  if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
    *width = 1;
    return true;
  }
  // The no-break space, white space in the Polish character classification.
  if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
    *width = 2;
    return true;
  }
  return false;
}

bool IsAmountDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void CAmount::ParseLeading(std::string_view text) {
  std::size_t i = 0;
  std::size_t width = 0;
  while (i < text.size() && IsAmountSpaceAt(text, i, &width)) i += width;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  CAmount value;
  for (; i < text.size() && IsAmountDigit(text[i]); ++i) {
    value = MultiplyAmountByInt(value, 10).Add(FromParts(text[i] - '0', 0));
  }
  if (i < text.size() && text[i] == '.') {
    std::int64_t fraction = 0;
    std::int64_t weight = kScale;
    for (++i; i < text.size() && IsAmountDigit(text[i]); ++i) {
      weight /= 10;  // reaches 0 after four digits: further digits are ignored
      fraction += (text[i] - '0') * weight;
    }
    value = value.Add(FromRaw(fraction));
  }
  *this = negative ? value.Negate() : value;
}

bool CAmount::Parse(std::string_view text) { return ParseDecimalAmount(text, *this); }

bool ParseDecimalAmount(std::string_view text, CAmount& out) {
  return ReadOutsideAmount(text, AmountForm{}, out).IsRead();
}

CAmount& CAmount::MultiplyAmountInPlace(std::int32_t n) {
  return *this = MultiplyAmountByInt(*this, n);
}

CAmount& CAmount::MulDiv(std::int16_t numerator, std::uint16_t denominator) {
  if (IsNull() || denominator == 0) return *this = Null();
  if (value_ == 0 || numerator == 0) return *this = CAmount();
  const bool negative = (value_ < 0) != (numerator < 0);
  const unsigned __int128 product =
      static_cast<unsigned __int128>(AmountMagnitude(value_)) * AmountMagnitude(numerator);
  return *this = SignedAmountOrNull(product / denominator, negative);
}

CAmount& CAmount::MulRatio(CRatio ratio) {
  if (ratio.IsNull()) return *this = Null();
  return MulDiv(ratio.GetValue(), 10000);
}

CAmount& CAmount::MulFraction(const CFraction& fraction) {
  return MulDiv(fraction.numerator, fraction.denominator);
}

CAmount& CAmount::Round(int decimals) {
  if (IsNull() || value_ == 0 || decimals >= 4) return *this;
  const std::uint64_t d = kAmountDecimalWeight[ClampAmountDecimals(decimals)];
  const std::uint64_t m = AmountMagnitude(value_);
  std::uint64_t t = m / d * d;
  if (m - t >= d / 2) t += d;
  // Rounding up the largest amounts can leave the range: that is an overflow.
  return *this = SignedAmountOrNull(t, value_ < 0);
}

CAmount& CAmount::Truncate(int decimals) {
  if (IsNull() || decimals >= 4) return *this;
  const std::int64_t d = kAmountDecimalWeight[ClampAmountDecimals(decimals)];
  value_ = value_ / d * d;  // C++ division truncates toward zero
  return *this;
}

CAmount& CAmount::HalveRounded() { return MulDiv(1, 2).Round(2); }

std::string CAmount::FormatEx(bool localeSeparators, int decimals, bool showZero, bool plusSign,
                              bool grouping) const {
  if (IsNull()) return NullAmountText();
  decimals = ClampAmountDecimals(decimals);
  const NumberFormatSettings& settings = GetNumberFormatSettings();
  const std::string_view decimalSep =
      localeSeparators ? std::string_view(settings.decimalSeparator) : ".";
  const std::string_view groupSep =
      localeSeparators && grouping ? std::string_view(settings.groupingSeparator) : "";

  CAmount rounded = *this;
  rounded.Round(decimals);
  if (rounded.IsNull()) return NullAmountText();
  std::string out;
  if (rounded.IsZero()) {
    if (!showZero) return out;
    out = "0";
    if (decimals > 0) {
      out.append(decimalSep);
      out.append(decimals, '0');
    }
    return out;
  }
  const std::uint64_t m = AmountMagnitude(rounded.value_);
  if (rounded.value_ < 0) {
    out = "-";
  } else if (plusSign) {
    out = "+";
  }
  out += GroupAmountDigits(AmountUnsignedDigits(m / kScale), groupSep);
  if (decimals > 0) {
    const auto fraction = static_cast<unsigned>(m % kScale);
    const char four[4] = {
        static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
        static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10)};
    out.append(decimalSep);
    out.append(four, decimals);
  }
  return out;
}

std::string CAmount::FormatOrDash(int decimals) const {
  return IsZero() ? "----" : FormatEx(true, decimals, true, false, true);
}

std::string CAmount::FormatOrDashUngrouped(int decimals) const {
  return IsZero() ? "----" : FormatEx(true, decimals, true, false, false);
}

std::string CAmount::FormatPlain(bool showZero, int decimals) const {
  return FormatEx(true, decimals, showZero, false, false);
}

CAmount MultiplyAmountByInt(CAmount a, std::int32_t n) {
  if (a.IsNull() || n == INT32_MIN) return CAmount::Null();
  if (a.IsZero() || n == 0) return CAmount();
  const unsigned __int128 product =
      static_cast<unsigned __int128>(AmountMagnitude(a.GetRaw())) * AmountMagnitude(n);
  return SignedAmountOrNull(product, (a.GetRaw() < 0) != (n < 0));
}

CAmount MultiplyAmountByDouble(CAmount a, double x) {
  if (a.IsNull()) return CAmount::Null();
  if (a.IsZero() || x == 0.0) return CAmount();
  const double product = static_cast<double>(AmountMagnitude(a.GetRaw())) * std::fabs(x);
  // 2^63 itself does not fit either; NaN fails the test too.
  if (!(product < 9223372036854775808.0)) return CAmount::Null();
  const auto m = static_cast<std::int64_t>(product);
  return CAmount::FromRaw((a.GetRaw() < 0) != (x < 0) ? -m : m);
}

CAmount MultiplyAmounts(CAmount a, CAmount b) {
  if (a.IsNull()) return CAmount::Null();
  if (a.IsZero() || b.IsZero()) return CAmount();
  if (b.IsNull()) return CAmount::Null();
  const unsigned __int128 product =
      static_cast<unsigned __int128>(AmountMagnitude(a.GetRaw())) * AmountMagnitude(b.GetRaw());
  CAmount result =
      SignedAmountOrNull(product / CAmount::kScale, (a.GetRaw() < 0) != (b.GetRaw() < 0));
  return result.Round(2);
}

CAmount MulAmountByRatio(CAmount a, CRatio ratio) { return a.MulRatio(ratio); }

int AmountDecimals(CAmount a, int atLeast) {
  if (a.IsNull()) return atLeast;
  std::int64_t rest = a.GetRaw() % CAmount::kScale;
  int decimals = 4;
  while (decimals > atLeast && rest % 10 == 0) {
    rest /= 10;
    --decimals;
  }
  return decimals;
}

std::string FormatAmountOrDash(CAmount amount, bool blank) {
  if (amount.IsZero()) return blank ? "" : "----";
  return amount.FormatEx(true, 2, true, false, true);
}

std::string FormatAmountOrDashUngrouped(CAmount amount, bool blank) {
  if (amount.IsZero()) return blank ? "" : "----";
  return amount.FormatEx(true, 2, true, false, false);
}

std::string FormatAmountVariant(CAmount amount, int mode, int decimals, bool showZero) {
  return amount.FormatEx(mode != 2, decimals, showZero, false, true);
}

std::string GroupThousands(std::string_view digits) {
  return GroupAmountDigits(digits, GetGroupingSeparator());
}

std::string FormatIntGrouped(long n) {
  const std::string grouped = GroupThousands(AmountUnsignedDigits(AmountMagnitude(n)));
  return n < 0 ? "-" + grouped : grouped;
}

bool IsForeignCurrency(std::string_view code) { return code != "PLN"; }

std::uint64_t NullAmountsShown() { return g_nullAmountsShown; }

NullAmountsShownKept::~NullAmountsShownKept() { g_nullAmountsShown = kept_; }

std::ostream& operator<<(std::ostream& out, CAmount amount) {
  if (amount.IsNull()) return out << "null";
  return out << amount.FormatEx(false, 4, true, false, false);
}
