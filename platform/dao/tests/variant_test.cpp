/*
 * Checks the OLE date functions against day numbers worked out in advance, then the conversions of
 * Variant. The first test sends each case through OleDateFromParts, IsoTextFromOleDate and
 * OleDateFromIsoText, so an error in one direction is not hidden by the same error in the other.
 * The second reuses its output variables from check to check, so each value is compared right
 * after the call that set it.
 */
#include <gtest/gtest.h>

#include "platform/dao/variant.h"

namespace platform::dao {
namespace {

TEST(VariantTest, OleDatesAndTheirStoredText) {
  struct Case {
    int y, m, d, h, mi, s;
    double ole;
    const char* text;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0, "1899-12-30"},
      {1900, 1, 1, 0, 0, 0, 2.0, "1900-01-01"},
      {2024, 3, 7, 0, 0, 0, 45358.0, "2024-03-07"},
      {2024, 3, 7, 12, 0, 0, 45358.5, "2024-03-07 12:00:00"},
      {1899, 12, 29, 6, 0, 0, -1.25, "1899-12-29 06:00:00"},
      {1, 1, 1, 0, 0, 0, -693593.0, ""},  // outside the stored range
      {9999, 12, 31, 23, 59, 59, 2958465.99998843, "9999-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(OleDateFromParts(c.y, c.m, c.d, c.h, c.mi, c.s), c.ole, 1e-6);
    // A case without text ends here: year 1 has a day number, but OleDateToParts refuses anything
    // below -657434, the first day of year 100.
    if (!*c.text) continue;
    EXPECT_EQ(IsoTextFromOleDate(c.ole), c.text);
    double back = 0;
    ASSERT_TRUE(OleDateFromIsoText(c.text, back));
    EXPECT_NEAR(back, c.ole, 1e-6);
  }
  double ole;
  // Dates without their time, read by the day's number: leap days, the
  // ends of the stored range, and what is no date.
  const struct {
    const char* text;
    double ole;
  } days[] = {{"1900-02-28", 60},       {"1900-03-01", 61},     {"2000-02-29", 36585},
              {"2024-02-29", 45351},    {"2024-03-01", 45352},  {"2024-12-31", 45657},
              {"0100-01-01", -657434},  {"9999-12-31", 2958465}};
  for (const auto& c : days) {
    ASSERT_TRUE(OleDateFromIsoText(c.text, ole)) << c.text;
    // Exact equality holds because a ten-character date yields a whole number of days with no time
    // fraction added.
    EXPECT_EQ(ole, c.ole) << c.text;
  }
  for (const char* bad : {"2024-02-30", "2024-13-01", "24-03-07", "2024-03-07 25:00",
                          "2024-03-07x", "", "1900-02-29", "2023-02-29", "2024-00-10",
                          "2024-04-31", "2024-04-00", "0099-12-31", "2024-0a-01", "2024/03/01"})
    EXPECT_FALSE(OleDateFromIsoText(bad, ole)) << bad;
  // Sixteen characters, so the longer parsing path runs and the seconds stay 0.
  ASSERT_TRUE(OleDateFromIsoText("2024-03-07T10:20", ole));
  EXPECT_EQ(IsoTextFromOleDate(ole), "2024-03-07 10:20:00");
  // A time a hair before midnight rounds to the next day, not to 24:00:00.
  EXPECT_EQ(IsoTextFromOleDate(45358.9999999), "2024-03-08");
}

TEST(VariantTest, ConversionsBetweenKinds) {
  std::int64_t i = 0;
  double d = 0;
  std::string text;
  EXPECT_TRUE(Variant(2.5).ToInt64(i));
  EXPECT_EQ(i, 2);  // half to even
  // The comma is read as a decimal point; 3.5 lies halfway and goes to the even 4, as 2.5 above
  // goes to 2.
  EXPECT_TRUE(Variant("3,5").ToInt64(i));
  EXPECT_EQ(i, 4);
  EXPECT_FALSE(Variant("abc").ToInt64(i));
  EXPECT_FALSE(Variant::Null().ToDouble(d));
  EXPECT_TRUE(Variant::Currency(12345).ToDouble(d));
  EXPECT_DOUBLE_EQ(d, 1.2345);
  // Currency counts ten-thousandths, so -7 units become -70000.
  EXPECT_TRUE(Variant(std::int32_t{-7}).ToCurrency(i));
  EXPECT_EQ(i, -70000);
  EXPECT_TRUE(Variant::Currency(-12300).ToText(text));
  EXPECT_EQ(text, "-1.23");
  EXPECT_TRUE(Variant(true).ToText(text));
  EXPECT_EQ(text, "True");
  EXPECT_EQ(Variant(true).intVal(), -1);
  EXPECT_NE(Variant(std::int16_t{1}), Variant(std::int32_t{1}));  // kinds differ
  EXPECT_EQ(Variant::Binary("ab", 2).vt(), VT_ARRAY | VT_UI1);
}

}  // namespace
}  // namespace platform::dao
