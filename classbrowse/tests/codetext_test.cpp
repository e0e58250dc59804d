/*
 * Checks how the code fields of both record layouts turn into text, and which texts count as
 * codes.
 */
#include <gtest/gtest.h>

#include "classbrowse/codetext.h"

namespace classbrowse {
namespace {

TEST(CodeTextTest, NomexaLevelCodesReadAsSectionsChaptersAndCodes) {
  struct Case {
    int k1, k2, k3, k4;
    const char* text;
  };
  // 255 marks a level that is not used, while 0 is a real level written as 00: {97, 6, 0, 0} gives
  // 9706 00 00, but {1, 1, 255, 255} stops at 0101.
  const Case cases[] = {
      {255, 1, 255, 255, "Sekcja 1"}, {255, 21, 255, 255, "Sekcja 21"}, {1, 255, 255, 255, "Dział 1"},
      {97, 255, 255, 255, "Dział 97"}, {1, 1, 21, 0, "0101 21 00"},     {1, 1, 255, 255, "0101"},
      {1, 1, 21, 255, "0101 21"},      {97, 6, 0, 0, "9706 00 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, NomexaCodeText(c.k1, c.k2, c.k3, c.k4)) << c.text;
}

TEST(CodeTextTest, KlasoraValuesReadAsLettersAndDottedDigits) {
  struct Case {
    unsigned value;
    const char* text;
  };
  // Adding 10000000 records a leading zero that a number would lose: 10000011 is 01.1, while 1
  // alone is 1. From 0xFFFF00 up, the low byte counts letters from A, so 0x14 = 20 gives U.
  const Case cases[] = {
      {1111100, "11.11.10.0"}, {10111100, "01.11.10.0"}, {10000001, "01"}, {10000011, "01.1"},
      {0xFFFF00, "A"},         {0xFFFF01, "B"},          {0xFFFF14, "U"},  {10, "10"},
      {101, "10.1"},           {10000111, "01.11"},      {1, "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, KlasoraCodeText(c.value)) << c.value;
}

TEST(CodeTextTest, OnlyTextsBeginningWithADigitAreCodes) {
  EXPECT_TRUE(IsCodeText("0101 21 00"));
  EXPECT_TRUE(IsCodeText("01.1"));
  EXPECT_FALSE(IsCodeText("Sekcja 1"));
  EXPECT_FALSE(IsCodeText("Dział 1"));
  EXPECT_FALSE(IsCodeText("A"));
  EXPECT_FALSE(IsCodeText(""));
}

}  // namespace
}  // namespace classbrowse
