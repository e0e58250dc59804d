#include "platform/win/regional.h"

#include <gtest/gtest.h>

#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

namespace platform::win {
namespace {

using kalder::testing::ScopedSandbox;

TEST(Regional, PolishDefaultsByNameWithoutCase) {
  EXPECT_EQ(RegionalDefault("sThousand"), "\u00A0");
  EXPECT_EQ(RegionalDefault("SDECIMAL"), ",");
  EXPECT_EQ(RegionalDefault("sShortDate"), "dd.MM.yyyy");
  EXPECT_EQ(RegionalDefault("sList"), "");
}

TEST(Regional, TheIntlSectionOfTheWindowsProfileReadsTheInternationalKey) {
  ScopedSandbox sandbox;
  EXPECT_EQ(GetProfileString("intl", "sShortDate", ""), "dd.MM.yyyy");
  EXPECT_EQ(GetProfileString("INTL", "sDate", ""), ".");
  EXPECT_EQ(GetProfileInt("intl", "iDate", 2), 1);
  EXPECT_EQ(GetProfileString("intl", "sTimeFormat", "H:mm"), "H:mm");
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 48), 48);

  ASSERT_EQ(RegSetValue(RegRoot::CurrentUser, kInternationalKey, "sShortDate",
                        RegValue::String("yyyy-MM-dd")),
            kErrorSuccess);
  ASSERT_EQ(RegSetValue(RegRoot::CurrentUser, kInternationalKey, "iDate", RegValue::String("2")),
            kErrorSuccess);
  ASSERT_EQ(RegSetValue(RegRoot::CurrentUser, kInternationalKey, "sDate", RegValue::Dword(45)),
            kErrorSuccess);
  EXPECT_EQ(GetProfileString("intl", "sShortDate", ""), "yyyy-MM-dd");
  EXPECT_EQ(GetProfileInt("intl", "iDate", 0), 2);
  EXPECT_EQ(GetProfileString("intl", "sDate", "?"), "?");  // not a text value

  // Other sections of win.ini read as missing.
  EXPECT_EQ(GetProfileString("Formularze", "katalog", "brak"), "brak");
  EXPECT_EQ(GetProfileInt("windows", "sDecimal", 7), 7);
}

}  // namespace
}  // namespace platform::win
