#include "vatrates/rates/vatrates.h"

#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/msgbox/msgbox_answers.h"

namespace {

std::uint16_t Mi(int year, int month) { return static_cast<std::uint16_t>(year * 12 + month - 1); }

TEST(VatRates, ScaleOfAMonthAtEachBreakpoint) {
  const struct {
    std::uint16_t month;
    std::uint8_t scale;
  } cases[] = {
      {0, 2},           {Mi(2011, 1), 2}, {Mi(2010, 12), 1}, {Mi(2008, 5), 1},
      {Mi(2008, 4), 0}, {Mi(2003, 7), 0}, {Mi(2004, 5), 0},  {Mi(2025, 6), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(VatScaleForMonth(c.month), c.scale) << c.month;
  EXPECT_EQ(VatScaleForYearMonth(0, 5), 2);
  EXPECT_EQ(VatScaleForYearMonth(2009, 3), 1);
  EXPECT_EQ(VatScaleStartMonth(0), 24052);
  EXPECT_EQ(VatScaleStartMonth(2), 24132);
  EXPECT_EQ(VatScaleStartMonth(3), 0);
}

TEST(VatRates, RateOfACodeUnderEachScale) {
  const struct {
    std::uint8_t code, scale;
    std::int16_t rate;
  } cases[] = {
      {0, 2, 2300}, {0, 1, 2200}, {0, 0, 2200},  {1, 2, 800},    {1, 0, 700},  {7, 2, 500},
      {7, 1, 300},  {10, 0, 500}, {10, 1, 600},  {10, 2, 700},   {11, 2, 400}, {11, 1, 300},
      {4, 0, 1700}, {4, 2, 1700}, {5, 1, 200},   {6, 2, 400},    {8, 0, 1200}, {2, 2, 0},
      {3, 1, 0},    {9, 2, 0},    {12, 2, 2300}, {200, 1, 2200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VatRateForCode(c.code, c.scale).GetValue(), c.rate)
        << int(c.code) << "/" << int(c.scale);
}

TEST(VatRates, TextsAndNames) {
  ScopedNumberFormat format(ScopedNumberFormat::Polish());
  EXPECT_EQ(VatRateText(3, 0), "zw.");
  EXPECT_EQ(VatRateText(9, 2), "n/p");
  EXPECT_EQ(VatRateText(2, 1), "0%");
  EXPECT_EQ(VatRateText(1, 2), "8%");
  EXPECT_EQ(VatRateText(0, 2), "23%");
  for (std::uint8_t code : {2, 3, 9}) EXPECT_EQ(VatRateTextOrEmpty(code, 2), "") << int(code);
  EXPECT_EQ(VatRateTextOrEmpty(0, 0), "22%");
  EXPECT_EQ(VatRateCategoryName(4), "");
  EXPECT_EQ(VatRateCategoryName(11), "TAXI");
  EXPECT_EQ(VatRateCategoryName(1), "obniżona");
  EXPECT_EQ(VatComboRowOfCode(8), -1);
  EXPECT_EQ(VatComboRows()[5].code, 10);
}

TEST(VatRates, FixedCodesOfEarlierLaw) {
  for (int code = 0; code < 256; ++code) {
    const bool fixed = code == 4 || code == 5 || code == 6 || code == 8;
    EXPECT_EQ(IsFixedVatRateCode(static_cast<std::uint8_t>(code)), fixed) << code;
  }
}

TEST(VatRates, WarningsOnlyForNewerCodesAndScales) {
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(WarnUnknownVatRate(11));
  EXPECT_FALSE(WarnUnknownVatScale(2, false));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_TRUE(WarnUnknownVatScale(3, true));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_TRUE(WarnUnknownVatRate(12));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(),
            "Faktura zawiera pozycje ze stawką VAT, której ta wersja programu nie zna.\n"
            "Proszę użyć nowszej wersji programu.");
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(WarnUnknownVatScale(7, false));
  EXPECT_EQ(answers.lastText(),
            "W dokumencie zastosowano skalę VAT, której ta wersja programu nie zna.\n"
            "Proszę użyć nowszej wersji programu.");
}

TEST(VatRates, ScaleComboRange) {
  const struct {
    int year, month;
    std::uint8_t countBack, defaultScale, first, last;
  } cases[] = {
      {2012, 3, 0, 2, 2, 2}, {2009, 3, 0, 0, 0, 1}, {2012, 3, 2, 2, 0, 2},
      {2009, 3, 2, 1, 0, 1}, {2005, 1, 2, 0, 0, 0}, {2012, 3, 1, 2, 1, 2},
  };
  for (const auto& c : cases) {
    const VatScaleRange r = VatScaleComboRange(c.year, c.month, c.countBack, c.defaultScale);
    EXPECT_EQ(r.first, c.first) << c.year << " " << int(c.countBack);
    EXPECT_EQ(r.last, c.last) << c.year << " " << int(c.countBack);
  }
}

}  // namespace
