#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "baseui/ui/testing/uiapp.h"
#include "employertax/ui/numstatic2.h"

namespace {

TEST(NumStatic2Test, TwoDecimalsWithTheLocalesSeparatorsAndNoZero) {
  kalder::testing::EnsureApplication();
  ScopedNumberFormat polish{ScopedNumberFormat::Polish()};
  CNumStatic2 box;
  const struct {
    CAmount amount;
    const char* shown;
  } cases[] = {
      {CAmount::FromParts(1234, 5000), "1\u00A0234,50"},
      {CAmount::FromParts(-7, -100), "-7,01"},
      {CAmount(), ""},
  };
  for (const auto& c : cases) {
    box.SetAmount(c.amount);
    EXPECT_EQ(box.GetDisplayText(), QString::fromUtf8(c.shown)) << c.shown;
  }
}

}  // namespace
