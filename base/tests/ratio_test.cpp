#include "base/amount/ratio.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/amount/numberformat_scope.h"

namespace ratio_test {

const CRatio kNull = CRatio::Null();

TEST(Ratio, AddStaysWithinTheUsableRange) {
  struct Case {
    CRatio a, b, sum;
  } cases[] = {
      {CRatio(30000), CRatio(2767), CRatio(32767)},
      {CRatio(30000), CRatio(2768), kNull},
      {CRatio(-30000), CRatio(-2767), CRatio(-32767)},
      {CRatio(-30000), CRatio(-2768), kNull},  // would be the null pattern
      {kNull, CRatio(100), kNull},
      {CRatio(100), kNull, kNull},
      {CRatio(2300), CRatio(-2300), CRatio(0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CRatio::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
  }
}

TEST(Ratio, FromDoubleRoundsHalfAwayFromZero) {
  struct Case {
    double x;
    CRatio ratio;
  } cases[] = {
      {0.5, CRatio(5000)},
      {0.23, CRatio(2300)},
      {0.03125, CRatio(313)},
      {-0.03125, CRatio(-313)},
      {0.000049, CRatio(0)},
      {-0.000049, CRatio(0)},
      {3.2767, CRatio(32767)},
      {3.27675, kNull},
      {3.3, kNull},
      {-3.3, kNull},
      {std::numeric_limits<double>::quiet_NaN(), kNull},
      {std::numeric_limits<double>::infinity(), kNull},
  };
  for (const Case& c : cases) EXPECT_EQ(CRatio::FromDouble(c.x), c.ratio) << c.x;
}

TEST(Ratio, PerMille) {
  EXPECT_EQ(CRatio(2345).ToPerMille(), 235);
  EXPECT_EQ(CRatio(-2345).ToPerMille(), -234);
  EXPECT_EQ(CRatio(32767).ToPerMille(), 3277);
  EXPECT_EQ(kNull.ToPerMille(), -32768);
  EXPECT_EQ(CRatio::FromPerMille(3276), CRatio(32760));
  EXPECT_EQ(CRatio::FromPerMille(-3276), CRatio(-32760));
  EXPECT_EQ(CRatio::FromPerMille(3277), kNull);
  EXPECT_EQ(CRatio::FromPerMille(-3277), kNull);
}

TEST(Ratio, Format) {
  struct Case {
    CRatio ratio;
    bool percentSign, showZero, asPercent, locale, trimZeros;
    const char* polish;
    const char* plain;
  } cases[] = {
      {CRatio(2300), true, true, true, true, true, "23%", "23%"},
      {CRatio(1250), false, true, true, true, false, "12,50", "12.50"},
      {CRatio(1250), false, true, true, false, false, "12.50", "12.50"},
      {CRatio(900), true, true, true, true, false, "9,00%", "9.00%"},
      {CRatio(550), true, true, true, true, true, "5,5%", "5.5%"},
      {CRatio(-550), true, true, true, true, false, "-5,50%", "-5.50%"},
      {CRatio(10000), true, true, true, true, true, "100%", "100%"},
      {CRatio(2300), false, true, false, true, false, "0,2300", "0.2300"},
      {CRatio(2300), false, true, false, true, true, "0,23", "0.23"},
      {CRatio(5), false, true, false, true, true, "0,0005", "0.0005"},
      {CRatio(0), true, false, true, true, true, "", ""},
      {CRatio(0), true, true, true, true, true, "0%", "0%"},
      {CRatio(0), false, true, false, true, false, "0,0000", "0.0000"},
      {kNull, true, true, true, true, true, "błąd", "błąd"},
      {kNull, false, false, false, false, false, "błąd", "błąd"},
  };
  for (const Case& c : cases) {
    {
      ScopedNumberFormat polish(ScopedNumberFormat::Polish());
      EXPECT_EQ(c.ratio.Format(c.percentSign, c.showZero, c.asPercent, c.locale, c.trimZeros),
                c.polish)
          << c.ratio;
    }
    ScopedNumberFormat plain(ScopedNumberFormat::Plain());
    EXPECT_EQ(c.ratio.Format(c.percentSign, c.showZero, c.asPercent, c.locale, c.trimZeros),
              c.plain)
        << c.ratio;
  }
}

}  // namespace ratio_test
