#include "base/amount/amount.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t kMaxRaw = INT64_MAX;
const CAmount kNull = CAmount::Null();

CAmount Raw(std::int64_t raw) { return CAmount::FromRaw(raw); }

TEST(Amount, FromPartsSignsWholeAndFractionIndependently) {
  struct Case {
    std::int32_t whole, tenThousandths;
    std::int64_t raw;
  } cases[] = {
      {-5, 2500, -47500}, {-5, -2500, -52500},
      {0, -500, -500},    {0, 0, 0},
      {12, 3400, 123400}, {INT32_MIN, -9999, std::int64_t{INT32_MIN} * 10000 - 9999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAmount::FromParts(c.whole, c.tenThousandths).GetRaw(), c.raw)
        << c.whole << ", " << c.tenThousandths;
  }
}

TEST(Amount, NullIsTheSmallestValueAndLooksLikeDatabaseCurrency) {
  EXPECT_EQ(kNull.GetRaw(), INT64_MIN);
  EXPECT_TRUE(CAmount().IsZero());
  // Low word first, high word 0x80000000: the currency layout.
  unsigned char bytes[8];
  std::memcpy(bytes, &kNull, sizeof bytes);
  const unsigned char expected[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(Amount, AddAndSubtractOverflowToNull) {
  struct Case {
    CAmount a, b, sum;
  } cases[] = {
      {Raw(kMaxRaw), Raw(1), kNull},
      {Raw(-kMaxRaw), Raw(-1), kNull},  // lands on the null pattern without overflow
      {Raw(-kMaxRaw), Raw(-2), kNull},
      {kNull, Raw(1), kNull},
      {Raw(1), kNull, kNull},
      {kNull, CAmount(), kNull},
      {Raw(1), Raw(-1), CAmount()},
      {Raw(kMaxRaw), Raw(-kMaxRaw), CAmount()},
      {CAmount::FromParts(1, 5000), CAmount::FromParts(-3, 0), CAmount::FromParts(-1, -5000)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Add(c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(c.a + c.b, c.sum) << c.a << " + " << c.b;
    CAmount acc = c.a;
    acc += c.b;
    EXPECT_EQ(acc, c.sum);
  }
  EXPECT_EQ(Raw(-2) - Raw(kMaxRaw), kNull);
  EXPECT_EQ(Raw(5) - Raw(7), Raw(-2));
  CAmount fromNull = kNull;
  fromNull.SubtractAssign(Raw(5));
  EXPECT_EQ(fromNull, kNull);
  CAmount x = Raw(5);
  x -= kNull;
  EXPECT_EQ(x, kNull);
  EXPECT_EQ(kNull.Negate(), kNull);
  EXPECT_EQ(-Raw(kMaxRaw), Raw(-kMaxRaw));
}

TEST(Amount, NullComparesBelowEverythingAndEqualsItself) {
  EXPECT_TRUE(kNull.Less(Raw(-kMaxRaw)));
  EXPECT_TRUE(kNull < Raw(-kMaxRaw));
  EXPECT_FALSE(Raw(-kMaxRaw) <= kNull);
  EXPECT_TRUE(AmountEquals(kNull, kNull));
  EXPECT_TRUE(kNull == CAmount::Null());
  EXPECT_FALSE(AmountEquals(kNull, CAmount()));
  EXPECT_TRUE(Raw(-1) < CAmount());
  EXPECT_TRUE(Raw(2) >= Raw(2));
  EXPECT_TRUE(Raw(2) != Raw(3));
}

// The decimals an amount is written with whole: a price of 12,3456 and one
// of 0,0125 keep four, 12,50 two, a negative amount as its magnitude.
TEST(Amount, DecimalsAnAmountNeedsToBeWrittenWhole) {
  const struct {
    std::int64_t raw;
    int atLeast, decimals;
  } cases[] = {{123456, 2, 4}, {125, 2, 4}, {125000, 2, 2}, {125000, 0, 1}, {70000, 0, 0},
               {-123450, 2, 3}, {0, 2, 2}, {CAmount::kNullRaw, 2, 2}};
  for (const auto& c : cases) EXPECT_EQ(AmountDecimals(CAmount::FromRaw(c.raw), c.atLeast), c.decimals) << c.raw;
}

TEST(Amount, MultiplyAmountByIntIsExactWithNullMultiplier) {
  struct Case {
    CAmount a;
    std::int32_t n;
    CAmount product;
  } cases[] = {
      {Raw(12345), INT32_MIN, kNull},
      {CAmount(), INT32_MIN, kNull},
      {kNull, 0, kNull},
      {CAmount(), 5, CAmount()},
      {Raw(7), 0, CAmount()},
      {CAmount::FromParts(1, 5000), -3, CAmount::FromParts(-4, -5000)},
      {Raw(-1), INT32_MAX, Raw(-INT32_MAX)},
      {Raw(std::int64_t{1} << 62), 2, kNull},  // exactly 2^63
      {Raw((std::int64_t{1} << 62) - 1), 2, Raw(kMaxRaw - 1)},
      {Raw(-((std::int64_t{1} << 62) - 1)), -2, Raw(kMaxRaw - 1)},
      {Raw(kMaxRaw / 3), 3, Raw(kMaxRaw / 3 * 3)},
      {Raw(kMaxRaw / 3 + 1), 3, kNull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiplyAmountByInt(c.a, c.n), c.product) << c.a << " * " << c.n;
    CAmount inPlace = c.a;
    EXPECT_EQ(inPlace.MultiplyAmountInPlace(c.n), c.product);
  }
}

TEST(Amount, MultiplyAmountsRoundsToCentsWithNullAndZeroOrder) {
  struct Case {
    CAmount a, b, product;
  } cases[] = {
      {Raw(12345), Raw(20000), CAmount::FromParts(2, 4700)},  // 2.469 -> 2.47
      {Raw(-12345), Raw(20000), CAmount::FromParts(-2, -4700)},
      {Raw(12345), Raw(-20000), CAmount::FromParts(-2, -4700)},
      {Raw(-12345), Raw(-20000), CAmount::FromParts(2, 4700)},
      {Raw(50), Raw(10000), Raw(100)},  // 0.005 -> 0.01
      {Raw(49), Raw(10000), CAmount()},
      {Raw(1), Raw(1), CAmount()},  // 1e-8 truncated
      {CAmount::FromParts(0, 5000), kNull, kNull},
      {CAmount(), kNull, CAmount()},
      {kNull, CAmount(), kNull},
      {kNull, kNull, kNull},
      // The intermediate product passes 64 bits; the result does not.
      {Raw(1234567891234), Raw(12345678), Raw(1524157765431400)},
      {Raw(-1234567891234), Raw(12345678), Raw(-1524157765431400)},
      {Raw(300000001234), Raw(300000005678), Raw(9000000207360000700)},
      {Raw(kMaxRaw), Raw(10000), Raw(9223372036854775800)},
      {Raw(kMaxRaw), Raw(10001), kNull},
      {CAmount::FromParts(100000000, 0), CAmount::FromParts(100000000, 0), kNull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiplyAmounts(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

TEST(Amount, MulDivIsExactOnNinetySixBitProducts) {
  struct Case {
    CAmount a;
    std::int16_t num;
    std::uint16_t den;
    CAmount result;
  } cases[] = {
      {CAmount::FromParts(100, 0), 1, 3, Raw(333333)},
      {CAmount::FromParts(-100, 0), 1, 3, Raw(-333333)},
      {CAmount::FromParts(100, 0), -1, 3, Raw(-333333)},
      {CAmount::FromParts(-100, 0), -1, 3, Raw(333333)},
      {Raw(12345), 5, 0, kNull},
      {CAmount(), 5, 0, kNull},
      {kNull, 1, 1, kNull},
      {CAmount(), 5, 3, CAmount()},
      {Raw(12345), 0, 3, CAmount()},
      {Raw(kMaxRaw), 32767, 32768, Raw(9223090561878065151)},
      {Raw(kMaxRaw), -32768, 65535, Raw(-4611756388245323775)},
      {Raw(kMaxRaw), 3, 4, Raw(6917529027641081855)},
      {Raw(kMaxRaw), 2, 1, kNull},
      {Raw(-kMaxRaw), 1, 1, Raw(-kMaxRaw)},
      {Raw(kMaxRaw / 2 + 1), 2, 1, kNull},
  };
  for (const Case& c : cases) {
    CAmount x = c.a;
    EXPECT_EQ(x.MulDiv(c.num, c.den), c.result) << c.a << " * " << c.num << " / " << c.den;
  }
}

TEST(Amount, MulRatioAndMulFractionGoThroughMulDiv) {
  CAmount a = CAmount::FromParts(200, 0);
  EXPECT_EQ(a.MulRatio(CRatio(2300)), CAmount::FromParts(46, 0));
  CAmount b = CAmount::FromParts(200, 0);
  EXPECT_EQ(b.MulRatio(CRatio::Null()), kNull);
  CAmount c = CAmount::FromParts(200, 0);
  EXPECT_EQ(c.MulRatio(CRatio(-2300)), CAmount::FromParts(-46, 0));
  const CAmount kept = CAmount::FromParts(10, 0);
  EXPECT_EQ(MulAmountByRatio(kept, CRatio(1234)), CAmount::FromParts(1, 2340));
  EXPECT_EQ(kept, CAmount::FromParts(10, 0));

  CAmount d = CAmount::FromParts(100, 0);
  EXPECT_EQ(d.MulFraction(CFraction(1, 3)), Raw(333333));
  CAmount e = CAmount::FromParts(100, 0);
  EXPECT_EQ(e.MulFraction(CFraction(1, 0)), kNull);
  CAmount f = CAmount::FromParts(100, 0);
  EXPECT_EQ(f.MulFraction(CFraction(-1, 40000)), Raw(-25));  // denominator above 32767
}

TEST(Amount, MultiplyAmountByDoubleTruncates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    CAmount a;
    double x;
    CAmount product;
  } cases[] = {
      {CAmount::FromParts(1, 0), 0.33333, Raw(3333)},
      {CAmount::FromParts(-1, 0), 0.33333, Raw(-3333)},
      {CAmount::FromParts(1, 0), -0.33333, Raw(-3333)},
      {CAmount::FromParts(-1, 0), -0.33333, Raw(3333)},
      {CAmount::FromParts(10, 0), 0.25, CAmount::FromParts(2, 5000)},
      {kNull, 1.0, kNull},
      {CAmount(), nan, CAmount()},
      {Raw(5), 0.0, CAmount()},
      {Raw(5), -0.0, CAmount()},
      {Raw(kMaxRaw), 2.0, kNull},
      {Raw(std::int64_t{1} << 62), 2.0, kNull},  // exactly 2^63 does not fit
      {Raw(std::int64_t{1} << 61), 2.0, Raw(std::int64_t{1} << 62)},
      {Raw(5), nan, kNull},
      {Raw(5), inf, kNull},
      {Raw(5), -inf, kNull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiplyAmountByDouble(c.a, c.x), c.product) << c.a << " * " << c.x;
  }
}

TEST(Amount, RoundTruncateAndHalve) {
  enum Op { kRound, kTruncate, kHalve };
  struct Case {
    Op op;
    int decimals;
    std::int64_t in;
    std::int64_t out;
  } cases[] = {
      {kRound, 2, 50, 100},
      {kRound, 2, 49, 0},
      {kRound, 2, -50, -100},
      {kRound, 2, -49, 0},
      {kRound, 0, 25000, 30000},
      {kRound, 0, -25000, -30000},
      {kRound, 0, 24999, 20000},
      {kRound, 1, 12500, 13000},
      {kRound, 3, 5, 10},
      {kRound, 4, 12345, 12345},
      {kRound, 2, kMaxRaw, 9223372036854775800},
      {kRound, 2, -kMaxRaw, -9223372036854775800},
      // Rounding the largest amounts up would leave the range.
      {kRound, 0, kMaxRaw, INT64_MIN},
      {kRound, 1, kMaxRaw, INT64_MIN},
      {kRound, 3, -kMaxRaw, INT64_MIN},
      {kRound, 0, 9223372036854765000, 9223372036854770000},
      {kRound, 2, INT64_MIN, INT64_MIN},
      {kTruncate, 2, -12399, -12300},
      {kTruncate, 0, 19999, 10000},
      {kTruncate, 0, -19999, -10000},
      {kTruncate, 4, 12345, 12345},
      {kTruncate, 1, INT64_MIN, INT64_MIN},
      {kHalve, 2, 101, 100},  // 0.0101 -> 0.0050 -> 0.01
      {kHalve, 2, -101, -100},
      {kHalve, 2, 99, 0},        // 0.0049 -> 0.00
      {kHalve, 2, 10100, 5100},  // 1.01 -> 0.505 -> 0.51
      {kHalve, 2, INT64_MIN, INT64_MIN},
  };
  for (const Case& c : cases) {
    CAmount x = Raw(c.in);
    switch (c.op) {
      case kRound:
        x.Round(c.decimals);
        break;
      case kTruncate:
        x.Truncate(c.decimals);
        break;
      case kHalve:
        x.HalveRounded();
        break;
    }
    EXPECT_EQ(x.GetRaw(), c.out) << "op " << c.op << " decimals " << c.decimals << " of " << c.in;
  }
}

TEST(Amount, ParseLeadingReadsAtMostFourDecimalsAndStopsQuietly) {
  struct Case {
    const char* text;
    CAmount value;
  } cases[] = {
      {"  -12.345678", Raw(-123456)},
      {"12,50", CAmount::FromParts(12, 0)},
      {"+5", CAmount()},
      {"abc", CAmount()},
      {"", CAmount()},
      {"-", CAmount()},
      {"- 5", CAmount()},
      {".5", Raw(5000)},
      {"-.0625", Raw(-625)},
      {"12.3x", Raw(123000)},
      {"0012.000", CAmount::FromParts(12, 0)},
      {"1 234", CAmount::FromParts(1, 0)},
      {"\t\n\v\f\r7", CAmount::FromParts(7, 0)},
      {"\xC2\xA0 7.5", Raw(75000)},
      {"99999999999999999999", kNull},
      {"99999999999999999999.5", kNull},
      {"922337203685477.5807", Raw(kMaxRaw)},
      {"-922337203685477.5807", Raw(-kMaxRaw)},
      {"922337203685477.5808", kNull},
      {"922337203685478", kNull},
  };
  for (const Case& c : cases) {
    CAmount a = Raw(777);
    a.ParseLeading(c.text);
    EXPECT_EQ(a, c.value) << '"' << c.text << '"';
  }
}

TEST(Amount, ParseReadsTheWholeTextOrLeavesTheAmount) {
  CAmount a = Raw(777);
  for (const char* partly : {"12,50", "abc", "", "-", "12.3x", "1 234", "12.345678", "99999999999999999999"}) {
    EXPECT_FALSE(a.Parse(partly)) << '"' << partly << '"';
    EXPECT_EQ(a, Raw(777));
  }
  EXPECT_TRUE(a.Parse(" -0012.5000 "));
  EXPECT_EQ(a, Raw(-125000));
}

TEST(Amount, ToDoubleAndRatio) {
  EXPECT_DOUBLE_EQ(CAmount::FromParts(-4, -7500).ToDouble(), -4.75);
  EXPECT_DOUBLE_EQ(CAmount::FromParts(1, 0).Ratio(CAmount::FromParts(4, 0)), 0.25);
  EXPECT_TRUE(std::isinf(CAmount::FromParts(1, 0).Ratio(CAmount())));
  EXPECT_TRUE(std::isnan(CAmount().Ratio(CAmount())));
}

TEST(Amount, IsForeignCurrencyComparesExactly) {
  EXPECT_FALSE(IsForeignCurrency("PLN"));
  EXPECT_TRUE(IsForeignCurrency("pln"));
  EXPECT_TRUE(IsForeignCurrency("EUR"));
  EXPECT_TRUE(IsForeignCurrency(""));
}

}  // namespace

TEST(DecimalAmount, OutsideAmountsAreReadWholeOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t raw;
  } cases[] = {
      {"1000.00", true, 10000000},
      {" -12.5 ", true, -125000},
      {"+0.0100", true, 100},
      {".5", true, 5000},
      {"7.", true, 70000},
      {"1.230000", true, 12300},
      {"922337203685477.5807", true, INT64_MAX},
      {"1 000.00", false, 0},
      {"12,50", false, 0},
      {"1e400", false, 0},
      {"1.23456", false, 0},
      {"922337203685477.5808", false, 0},
      {"99999999999999999.0000", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1.2.3", false, 0},
      {"--1", false, 0},
      {"0x10", false, 0},
      {"12\xC2\xA0", false, 0},
  };
  for (const Case& c : cases) {
    CAmount out = Raw(-1);
    EXPECT_EQ(ParseDecimalAmount(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out.GetRaw(), c.ok ? c.raw : -1) << c.text;
  }
}
