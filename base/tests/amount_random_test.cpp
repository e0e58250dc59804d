// Amount products against a reference in decimal long arithmetic on digit
// strings, which shares nothing with the 128-bit code it checks. The random
// operands are drawn near the overflow limit and near rounding boundaries, where
// an off-by-one in carries, truncation or the overflow test would show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "base/amount/amount.h"

namespace {

// Non-negative decimal integers as digit strings without leading zeros ("0" for zero).
using Dec = std::string;

Dec DecOf(std::uint64_t n) { return std::to_string(n); }

Dec DecTrim(Dec d) {
  const auto first = d.find_first_not_of('0');
  return first == Dec::npos ? "0" : d.substr(first);
}

Dec DecMul(const Dec& a, const Dec& b) {
  std::string r(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.size(); j-- > 0;) {
      const int cur = r[i + j + 1] + (a[i] - '0') * (b[j] - '0') + carry;
      r[i + j + 1] = static_cast<char>(cur % 10);
      carry = cur / 10;
    }
    r[i] = static_cast<char>(r[i] + carry);
  }
  for (char& c : r) c = static_cast<char>(c + '0');
  return DecTrim(r);
}

// Quotient of schoolbook long division by a small divisor; the remainder in *rem.
Dec DecDiv(const Dec& a, std::uint32_t divisor, std::uint32_t* rem) {
  Dec q;
  std::uint64_t r = 0;
  for (char c : a) {
    r = r * 10 + static_cast<std::uint64_t>(c - '0');
    q.push_back(static_cast<char>('0' + r / divisor));
    r %= divisor;
  }
  *rem = static_cast<std::uint32_t>(r);
  return DecTrim(q);
}

Dec DecAdd(const Dec& a, const Dec& b) {
  Dec r;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    const int da = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int db = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    const int s = da + db + carry;
    r.push_back(static_cast<char>('0' + s % 10));
    carry = s / 10;
  }
  std::reverse(r.begin(), r.end());
  return DecTrim(r);
}

bool DecLess(const Dec& a, const Dec& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

const Dec kTwoTo63 = "9223372036854775808";

// The signed amount of a magnitude, or null when it does not fit.
CAmount RefSigned(const Dec& magnitude, bool negative) {
  if (!DecLess(magnitude, kTwoTo63)) return CAmount::Null();
  const auto m = static_cast<std::int64_t>(std::stoull(magnitude));
  return CAmount::FromRaw(negative ? -m : m);
}

std::uint64_t Mag(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

CAmount RefMulDiv(CAmount a, std::int16_t num, std::uint16_t den) {
  if (a.IsNull() || den == 0) return CAmount::Null();
  std::uint32_t rem = 0;
  const Dec q = DecDiv(DecMul(DecOf(Mag(a.GetRaw())), DecOf(Mag(num))), den, &rem);
  return RefSigned(q, (a.GetRaw() < 0) != (num < 0) && q != "0");
}

CAmount RefMultiplyAmounts(CAmount a, CAmount b) {
  if (a.IsNull()) return CAmount::Null();
  if (a.IsZero() || b.IsZero()) return CAmount();
  if (b.IsNull()) return CAmount::Null();
  std::uint32_t rem = 0;
  const Dec q = DecDiv(DecMul(DecOf(Mag(a.GetRaw())), DecOf(Mag(b.GetRaw()))), 10000, &rem);
  if (!DecLess(q, kTwoTo63)) return CAmount::Null();
  // Half away from zero to whole hundredths of the raw value.
  std::uint32_t cents = 0;
  Dec rounded = DecMul(DecDiv(q, 100, &cents), "100");
  if (cents >= 50) rounded = DecAdd(rounded, "100");
  return RefSigned(rounded, (a.GetRaw() < 0) != (b.GetRaw() < 0) && rounded != "0");
}

CAmount RefMultiplyByInt(CAmount a, std::int32_t n) {
  if (a.IsNull() || n == INT32_MIN) return CAmount::Null();
  const Dec p = DecMul(DecOf(Mag(a.GetRaw())), DecOf(Mag(n)));
  return RefSigned(p, (a.GetRaw() < 0) != (n < 0) && p != "0");
}

class AmountOperands {
 public:
  explicit AmountOperands(std::uint64_t seed) : rng_(seed) {}

  // Raw amounts from all over the range, with the edges and small values favoured.
  std::int64_t Raw() {
    std::int64_t v = 0;
    switch (Pick(7)) {
      case 0:
        v = static_cast<std::int64_t>(rng_());
        break;
      case 1:
        v = INT64_MAX - static_cast<std::int64_t>(Pick(100000));
        break;
      case 2:
        v = static_cast<std::int64_t>(Pick(1000000));
        break;
      case 3:
        v = static_cast<std::int64_t>(rng_() >> Pick(63));
        break;
      case 4:  // next to a half cent
        v = static_cast<std::int64_t>(Pick(1000)) * 10000 + 49 + static_cast<std::int64_t>(Pick(3));
        break;
      case 5:
        return INT64_MIN;  // null
      default:
        return 0;
    }
    if (v == INT64_MIN) return v;
    return Pick(2) ? v : -v;
  }

  // A raw amount that, multiplied by factor and divided by divisor, lands near 2^63.
  std::int64_t NearLimit(std::uint64_t factor, std::uint64_t divisor) {
    const unsigned __int128 limit = static_cast<unsigned __int128>(1) << 63;
    const unsigned __int128 base = limit * divisor / factor;
    const auto jitter = static_cast<__int128>(Pick(2001)) - 1000;
    const __int128 v = static_cast<__int128>(base) + jitter;
    const __int128 clamped = std::clamp<__int128>(v, 1, INT64_MAX);
    return Pick(2) ? static_cast<std::int64_t>(clamped) : -static_cast<std::int64_t>(clamped);
  }

  std::uint64_t Pick(std::uint64_t n) { return rng_() % n; }
  std::uint64_t Next() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

constexpr int kRounds = 50000;

TEST(AmountRandom, MulDivMatchesLongDivision) {
  AmountOperands gen(20240611);
  for (int i = 0; i < kRounds; ++i) {
    const auto num = static_cast<std::int16_t>(gen.Next());
    const auto den = static_cast<std::uint16_t>(gen.Pick(4) == 0 ? gen.Pick(4) : gen.Next());
    const std::int64_t raw =
        gen.Pick(2) && num != 0 && den != 0 ? gen.NearLimit(Mag(num), den) : gen.Raw();
    CAmount got = CAmount::FromRaw(raw);
    got.MulDiv(num, den);
    ASSERT_EQ(got, RefMulDiv(CAmount::FromRaw(raw), num, den))
        << raw << " * " << num << " / " << den;
  }
}

TEST(AmountRandom, MultiplyAmountsMatchesLongArithmetic) {
  AmountOperands gen(977);
  for (int i = 0; i < kRounds; ++i) {
    const std::int64_t a = gen.Raw();
    std::int64_t b = gen.Raw();
    if (gen.Pick(2) && a != 0 && a != INT64_MIN) {
      // b such that a * b / 10000 lies near the limit.
      b = gen.NearLimit(Mag(a), 10000);
    }
    ASSERT_EQ(MultiplyAmounts(CAmount::FromRaw(a), CAmount::FromRaw(b)),
              RefMultiplyAmounts(CAmount::FromRaw(a), CAmount::FromRaw(b)))
        << a << " * " << b;
  }
}

TEST(AmountRandom, MultiplyAmountByIntMatchesLongArithmetic) {
  AmountOperands gen(31337);
  for (int i = 0; i < kRounds; ++i) {
    const auto n = static_cast<std::int32_t>(gen.Pick(8) == 0 ? INT32_MIN : gen.Next());
    const std::int64_t a =
        gen.Pick(2) && n != 0 && n != INT32_MIN ? gen.NearLimit(Mag(n), 1) : gen.Raw();
    ASSERT_EQ(MultiplyAmountByInt(CAmount::FromRaw(a), n), RefMultiplyByInt(CAmount::FromRaw(a), n))
        << a << " * " << n;
  }
}

TEST(AmountRandom, PlainTextReadsBackUnchanged) {
  AmountOperands gen(4242);
  for (int i = 0; i < kRounds; ++i) {
    const CAmount a = CAmount::FromRaw(gen.Raw());
    if (a.IsNull()) continue;  // "błąd" is not a number
    CAmount back;
    ASSERT_TRUE(ParseDecimalAmount(a.FormatEx(false, 4, true, false, false), back));
    ASSERT_EQ(back, a);
  }
}

}  // namespace
