/*
 * Checks fractions with small integer parts, mostly at the edges of what the parts can hold. A
 * zero denominator marks an invalid fraction: it is shown as an error, converts to 0.0 and is
 * passed over in a sum. Reduce and Add change the object they are called on, so the tests work on
 * copies.
 */
#include "base/amount/fraction.h"

#include <gtest/gtest.h>

namespace {

// Compares the parts as they stand. Equals would take 2/4 for 1/2 and so could not show whether a
// result was reduced.
bool Same(const CFraction& a, const CFraction& b) {
  return a.numerator == b.numerator && a.denominator == b.denominator;
}

TEST(Fraction, Format) {
  // The flag keeps the denominator of a whole one. Formatting does not reduce, as 2/4 shows, and
  // zero is "0" either way.
  EXPECT_EQ(CFraction(3, 3).Format(false), "1");
  EXPECT_EQ(CFraction(3, 3).Format(true), "1/1");
  EXPECT_EQ(CFraction(2, 4).Format(true), "2/4");
  EXPECT_EQ(CFraction(-1, 2).Format(false), "-1/2");
  EXPECT_EQ(CFraction(0, 5).Format(true), "0");
  EXPECT_EQ(CFraction(1, 0).Format(true), "błąd");
  EXPECT_EQ(CFraction(0, 0).Format(false), "błąd");
  EXPECT_EQ(CFraction(1, 65535).Format(false), "1/65535");
}

TEST(Fraction, ReduceReturnsTheNewDenominator) {
  // An invalid fraction stays as it is and returns 0. The last case halves -32768, whose positive
  // counterpart does not fit a signed 16-bit number.
  struct Case {
    CFraction in, out;
    std::uint16_t result;
  } cases[] = {
      {{0, 7}, {0, 1}, 1}, {{6, 8}, {3, 4}, 4}, {{-6, 8}, {-3, 4}, 4},
      {{1, 0}, {1, 0}, 0}, {{5, 5}, {1, 1}, 1}, {{-32768, 65534}, {-16384, 32767}, 32767},
  };
  for (Case c : cases) {
    EXPECT_EQ(c.in.Reduce(), c.result);
    EXPECT_TRUE(Same(c.in, c.out)) << c.in;
  }
}

TEST(Fraction, EqualsAndToDouble) {
  EXPECT_TRUE(CFraction(1, 2).Equals(CFraction(2, 4)));
  EXPECT_FALSE(CFraction(1, 2).Equals(CFraction(1, 3)));
  EXPECT_TRUE(CFraction(32767, 65535).Equals(CFraction(32767, 65535)));
  // The two differ by only 1/65535, about 0.000015, and must still be told apart.
  EXPECT_FALSE(CFraction(32767, 65535).Equals(CFraction(32766, 65535)));
  EXPECT_DOUBLE_EQ(CFraction(1, 0).ToDouble(), 0.0);
  EXPECT_DOUBLE_EQ(CFraction(1, 4).ToDouble(), 0.25);
  EXPECT_DOUBLE_EQ(CFraction(-3, 4).ToDouble(), -0.75);
}

TEST(Fraction, AddReducesAndDropsSumsThatDoNotFit) {
  // A sum is judged after reduction: 32767/2 twice gives 32767/1, which fits. When it does not
  // fit, the left operand stays unchanged. 512/65535 just fits.
  struct Case {
    CFraction a, b, sum;
  } cases[] = {
      {{1, 2}, {1, 3}, {5, 6}},
      {{1, 4}, {1, 4}, {1, 2}},
      {{1, 3}, {0, 5}, {1, 3}},
      {{1, 3}, {2, 0}, {1, 3}},
      {{0, 5}, {1, 3}, {1, 3}},
      {{1, 0}, {2, 3}, {2, 3}},
      {{0, 0}, {0, 0}, {0, 0}},
      {{1, 2}, {-1, 2}, {0, 1}},
      {{-1, 2}, {1, 3}, {-1, 6}},
      {{1, 256}, {1, 255}, {511, 65280}},
      {{1, 257}, {1, 255}, {512, 65535}},
      {{1, 256}, {1, 257}, {1, 256}},  // 513/65792 does not fit
      {{1, 65521}, {1, 65519}, {1, 65521}},
      // The cross products pass 32 bits together; the sum is dropped, not wrapped.
      {{32767, 65535}, {32767, 65534}, {32767, 65535}},
      {{32767, 3}, {32767, 2}, {32767, 3}},
      {{32767, 2}, {32767, 2}, {32767, 1}},
  };
  for (const Case& c : cases) {
    CFraction x = c.a;
    x.Add(c.b);
    EXPECT_TRUE(Same(x, c.sum)) << c.a << " + " << c.b << " gave " << x;
  }
}

// The sign is ignored, and with a zero the other number is the result.
TEST(Fraction, GreatestCommonDivisor) {
  EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(-12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(12, -18), 6);
  EXPECT_EQ(GreatestCommonDivisor(7, 7), 7);
  EXPECT_EQ(GreatestCommonDivisor(0, 5), 5);
  EXPECT_EQ(GreatestCommonDivisor(5, 0), 5);
  EXPECT_EQ(GreatestCommonDivisor(65521, 65519), 1);
}

}  // namespace
