#include "base/amount/numberformat.h"

#include <gtest/gtest.h>

#include "base/amount/amount.h"
#include "base/amount/numberformat_scope.h"
#include "platform/testing/tempdir.h"
#include "platform/win/regional.h"
#include "platform/win/registry.h"

namespace {

#define NBSP "\xC2\xA0"

using platform::win::RegValue;

// Stores regional values in a sandboxed registry store and loads them.
class NumberFormatLoad : public ::testing::Test {
 protected:
  void Store(const char* name, const RegValue& value) {
    ASSERT_EQ(platform::win::RegSetValue(platform::win::RegRoot::CurrentUser,
                                         platform::win::kInternationalKey, name, value),
              platform::win::kErrorSuccess);
  }
  NumberFormatSettings Load() {
    LoadNumberFormatSettings();
    return GetNumberFormatSettings();
  }

  kalder::testing::ScopedSandbox sandbox_;
  ScopedNumberFormat restore_{ScopedNumberFormat::Plain()};
};

TEST_F(NumberFormatLoad, NeverStoredValuesArePolish) {
  const NumberFormatSettings s = Load();
  EXPECT_EQ(s.decimalSeparator, ",");
  EXPECT_EQ(s.groupingSeparator, NBSP);
  EXPECT_TRUE(s.leadingZero);
  EXPECT_EQ(CAmount::FromRaw(12345678910).FormatOrDash(2), "1" NBSP "234" NBSP "567,89");
}

TEST_F(NumberFormatLoad, StoredStringsTakeTheirFirstCharacter) {
  Store("iLZero", RegValue::String("0"));
  Store("sDecimal", RegValue::String(".x"));
  Store("sGrouping", RegValue::String("3;0"));
  Store("sThousand", RegValue::String("'"));
  NumberFormatSettings s = Load();
  EXPECT_EQ(s.decimalSeparator, ".");
  EXPECT_EQ(s.groupingSeparator, "'");
  EXPECT_FALSE(s.leadingZero);
  EXPECT_EQ(FormatDoubleLocale(-1234.5, 2), "-1'234.50");
  EXPECT_EQ(FormatDoubleLocale(0.5, 2), ".50");

  Store("sDecimal", RegValue::String("\xC2\xB7"));  // a middle dot, two bytes
  Store("sThousand", RegValue::String(" "));
  s = Load();
  EXPECT_EQ(s.decimalSeparator, "\xC2\xB7");
  EXPECT_EQ(s.groupingSeparator, " ");
}

TEST_F(NumberFormatLoad, GroupingOnlyWhenItBeginsWithThree) {
  Store("sGrouping", RegValue::String("0"));
  EXPECT_EQ(Load().groupingSeparator, "");
  Store("sGrouping", RegValue::String("3"));
  Store("sThousand", RegValue::String(""));
  EXPECT_EQ(Load().groupingSeparator, "");
}

TEST_F(NumberFormatLoad, ValuesOfOtherTypesCountAsMissing) {
  Store("iLZero", RegValue::Dword(0));
  Store("sDecimal", RegValue::Dword('.'));
  Store("sGrouping", RegValue::String("3;0"));
  Store("sThousand", RegValue::Binary({' '}));
  const NumberFormatSettings s = Load();
  EXPECT_TRUE(s.leadingZero);
  EXPECT_EQ(s.decimalSeparator, ",");
  EXPECT_EQ(s.groupingSeparator, "");
}

TEST_F(NumberFormatLoad, AnEmptyDecimalSeparatorKeepsTheComma) {
  Store("sDecimal", RegValue::String(""));
  Store("iLZero", RegValue::String(""));
  const NumberFormatSettings s = Load();
  EXPECT_EQ(s.decimalSeparator, ",");
  EXPECT_FALSE(s.leadingZero);
  EXPECT_EQ(CAmount::FromParts(12, 5000).FormatPlain(true, 2), "12,50");
}

}  // namespace
