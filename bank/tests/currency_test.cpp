#include <gtest/gtest.h>

#include <cstring>

#include "bank/currency/conversions.h"
#include "bank/currency/currencyrate.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/nbprates.h"
#include "bank/tests/testvalues.h"
#include "base/amount/numberformat.h"
#include "base/amount/numberformat_scope.h"

TEST(CurrencyCodes, PackedCodesReadAsThreeLetters) {
  const struct {
    std::uint32_t packed;
    const char* code;
  } cases[] = {
      {0, "AAA"},     {3241, "EUR"},         {17575, "ZZZ"},
      {17576, "AAA"}, {17576 + 3241, "EUR"}, {0x10000 + 3241, "EUR"},  // only the low 16 bits count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnpackCurrencyCode(c.packed), c.code) << c.packed;
    if (c.packed < 17576) {
      EXPECT_EQ(PackCurrencyCode(c.code), c.packed);
    }
  }
}

TEST(CurrencyRate, StoredFormsReadAndWrite) {
  const struct {
    std::uint8_t bytes[8];
    const char* code;
    std::uint32_t mantissa;
    int decimals;
  } cases[] = {
      // New form: marker, packed EUR, 430094.
      {{0xFF, 0xFF, 0xA9, 0x0C, 0x0E, 0x90, 0x06, 0x00}, "EUR", 43009, 4},
      // Older form: USD, byte 5 with decimals 2 + 4 and bits 16-19 of 15, word 1.
      {{0x00, 0x00, 'U', 'S', 'D', 0x2F, 0x01, 0x00}, "USD", 15 * 65536 + 1, 6},
      // All zero: PLN at 1.
      {{0, 0, 0, 0, 0, 0, 0, 0}, "PLN", 10000, 4},
  };
  for (const auto& c : cases) {
    CurrencyRate r;
    r.Set("XXX", 123);
    r.FromStored(c.bytes);
    EXPECT_STREQ(r.code, c.code);
    EXPECT_EQ(r.mantissa, c.mantissa) << c.code;
    EXPECT_EQ(r.decimals, c.decimals) << c.code;
    std::int64_t raw = 0;
    std::memcpy(&raw, c.bytes, 8);
    CurrencyRate fromRaw;
    fromRaw.FromStored(raw);
    EXPECT_FALSE(fromRaw.RateDiffers(r));
    EXPECT_STREQ(fromRaw.code, c.code);
  }

  // Writing always takes the new form, "PLN" included, and reads back.
  std::uint8_t out[8];
  CurrencyRate pln;
  pln.ToStored(out);
  const std::uint8_t plnBytes[8] = {0xFF, 0xFF, 0xC7, 0x28, 0xA4, 0x86, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(out, plnBytes, 8), 0);
  CurrencyRate back;
  back.FromStored(pln.ToStoredRaw());
  EXPECT_STREQ(back.code, "PLN");
  EXPECT_EQ(back.mantissa, 10000u);

  // Nine digits with nine decimals pass 32 bits: a decimal goes, rounded;
  // a whole number that cannot fit stores no rate.
  const struct {
    std::uint32_t mantissa;
    int decimals;
    std::uint32_t keptMantissa;
    int keptDecimals;
  } wide[] = {
      {999999999, 9, 100000000, 8},
      {314159265, 9, 31415927, 8},
      {214748364, 7, 214748364, 7},
      {3000000000u, 0, 0, 0},
  };
  for (const auto& w : wide) {
    Rate("USD", w.mantissa, w.decimals).ToStored(out);
    CurrencyRate r;
    r.FromStored(out);
    EXPECT_EQ(r.mantissa, w.keptMantissa) << w.mantissa;
    EXPECT_EQ(r.decimals, w.keptDecimals) << w.mantissa;
  }
}

TEST(CurrencyRate, SetEncodeAndCompare) {
  CurrencyRate r;
  r.Set("", 430094);
  EXPECT_STREQ(r.code, "PLN");
  EXPECT_EQ(r.mantissa, 43009u);
  EXPECT_EQ(r.decimals, 4);
  // Below zero is no rate, never its absolute value.
  r.Set("EUR", -4302);
  EXPECT_EQ(r.mantissa, 0u);
  EXPECT_EQ(r.Encode(), 0);
  EXPECT_FALSE(r.HasRate());
  EXPECT_EQ(AmountToPlnAtRate(A("230"), -4302, true), CAmount());
  r.Set("EURO", 42);
  EXPECT_STREQ(r.code, "EUR");

  const struct {
    CurrencyRate rate;
    std::int32_t stored;
  } encode[] = {
      {Rate("PLN", 43009, 4), 10},
      {Rate("EUR", 43009, 4), 430094},
      {Rate("EUR", 99999999, 9), 999999999},
      {Rate("EUR", 100000000, 4), 0},
      {Rate("EUR", 5, 10), 0},
  };
  for (const auto& e : encode) EXPECT_EQ(e.rate.Encode(), e.stored) << e.rate.mantissa;

  EXPECT_FALSE(Rate("EUR", 43000, 4).RateDiffers(Rate("EUR", 430, 2)));
  EXPECT_TRUE(Rate("EUR", 43001, 4).RateDiffers(Rate("EUR", 430, 2)));
  EXPECT_TRUE(Rate("EUR", 1, 0).RateDiffers(Rate("EUR", 1, 19)));
}

TEST(CurrencyRate, LegacyNbpEntryAndRowValues) {
  // High nibble 2 and low nibble 15 in byte 3, word 1: log10 2, rate 15 * 65536 + 1.
  const NbpRateEntry entry{{'U', 'S', 'D', 0x2F, 0x01, 0x00}};
  EXPECT_EQ(entry.GetLog10(), 2);
  EXPECT_EQ(entry.GetRate(), 15u * 65536 + 1);

  // A row's value is rate / 10^(4 + log10); log10 above 5 is no rate.
  const struct {
    std::uint32_t rate;
    int log10;
    bool ok;
    const char* text;
  } rows[] = {
      {39876, 0, true, "3.9876"},
      {12345, 2, true, "0.012345"},
      {40123, 4, true, "0.00040123"},
      {1, 5, true, "0.000000001"},
      {1, 6, false, ""},
      {0, 0, false, ""},
  };
  for (const auto& row : rows) {
    CurrencyRate r;
    ASSERT_EQ(NbpRateToCurrencyRate("USD", row.rate, row.log10, r), row.ok) << row.rate;
    if (row.ok) {
      EXPECT_EQ(FormatExchangeRate(r.Encode(), RateTextForm::Point), row.text);
    }
  }
}

TEST(CurrencyRate, EcbCrossRates) {
  const struct {
    std::uint64_t currency;
    int currencyDecimals;
    std::uint64_t euro;
    int euroDecimals;
    std::int64_t result;
  } cases[] = {
      {10811, 4, 43191, 4, 3995098},  // USD 1.0811 per euro, 4.3191 zł per euro
      {16345, 2, 43191, 4, 26425},    // JPY 163.45
      {85678, 5, 43191, 4, 5041084},  // five decimals of the currency
      {2000000, 0, 1, 0, 1},          // exactly half rounds up
      {3, 0, 1, 0, 333333},          {1, 0, 43191, 4, 4319100},  // the euro itself
      {1, 0, 123, 9, 123},                                  // more than 5 decimals apart: no power
      {0, 4, 43191, 4, -1},          {1, 4, 43191, 0, -1},  // beyond 32 bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(EcbCrossRate(c.currency, c.currencyDecimals, c.euro, c.euroDecimals), c.result)
        << c.currency << "/" << c.euro;
}

TEST(Conversions, RatesOfZeroToNineAreNoRate) {
  for (std::int32_t stored = 0; stored <= 9; ++stored) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(AmountToPlnAtRate(A("100"), stored, true), CAmount());
    EXPECT_EQ(AmountToPlnAtRate(A("100"), stored, false), CAmount());
    EXPECT_EQ(AmountFromPlnAtRate(A("100"), stored), CAmount());
    EXPECT_EQ(ConvertAmountToCurrency(A("100"), "EUR", stored), CAmount());
    EXPECT_EQ(ConvertAmountWithRates(A("100"), "EUR", stored, "USD", 39886), CAmount());
    EXPECT_EQ(ConvertAmountWithRates(A("100"), "USD", 39886, "EUR", stored), CAmount());
    EXPECT_EQ(ConvertAmountBetweenCurrencies(A("100"), "EUR", stored, "PLN", 10), CAmount());
    // "PLN" is 1 whatever its stored rate says.
    EXPECT_EQ(ConvertAmountWithRates(A("100"), "PLN", stored, "EUR", 430094), A("23.25"));
    EXPECT_EQ(ConvertAmountToCurrency(A("100"), "PLN", stored), A("100"));
  }
}

TEST(Conversions, FormulasAndRounding) {
  const struct {
    const char* what;
    CAmount result;
    CAmount expected;
  } cases[] = {
      {"to PLN rounded", AmountToPlnAtRate(A("100.01"), 430094, true), A("430.13")},
      {"to PLN unrounded", AmountToPlnAtRate(A("100.01"), 430094, false), A("430.1330")},
      {"to PLN half away", AmountToPlnAtRate(A("-0.25"), 11, true), A("-0.03")},
      {"from PLN", AmountFromPlnAtRate(A("430.09"), 430094), A("100")},
      {"from PLN, 6 decimals", AmountFromPlnAtRate(A("1"), 109506), A("91.32")},
      {"to currency", ConvertAmountToCurrency(A("12.34"), Rate("EUR", 43009, 4)), A("53.07")},
      {"to currency PLN", ConvertAmountToCurrency(A("12.345"), Rate("PLN", 1, 0)), A("12.345")},
      {"by rates same", ConvertAmountByRates(A("10.005"), Rate("EUR", 4300, 3), Rate("X", 43, 1)),
       A("10.005")},
      {"by rates", ConvertAmountByRates(A("100"), Rate("EUR", 43009, 4), Rate("USD", 39886, 4)),
       A("107.83")},
      {"direct", ConvertAmountWithRates(A("1000"), "EUR", 430094, "USD", 398864), A("1078.30")},
      {"through PLN", ConvertAmountBetweenCurrencies(A("1000"), "EUR", 430094, "USD", 398864),
       A("1078.30")},
      {"direct keeps zero", ConvertAmountWithRates(A("0"), "EUR", 0, "USD", 0), A("0")},
      {"direct same code", ConvertAmountWithRates(A("1.2345"), "EUR", 1, "EUR", 5), A("1.2345")},
      {"through PLN rounds the złoty step",
       ConvertAmountBetweenCurrencies(A("0.01"), "EUR", 430094, "USD", 398864), A("0.01")},
      {"through PLN from PLN", ConvertAmountBetweenCurrencies(A("100"), "", 0, "EUR", 430094),
       A("23.25")},
      // A unit price keeps its four decimals (worked by hand): 100 / 4,3210 =
      // 23,142791; 12,3456 x 4,3009 = 53,097191; 1 / 4,3009 = 0,232509.
      {"price by rates", ConvertPriceByRates(A("100"), Rate("PLN", 1, 0), Rate("EUR", 43210, 4)), A("23.1428")},
      {"price by rates same", ConvertPriceByRates(A("12.3456"), Rate("EUR", 4300, 3), Rate("X", 43, 1)),
       A("12.3456")},
      {"price direct", ConvertPriceWithRates(A("12.3456"), "EUR", 430094, "PLN", 10), A("53.0972")},
      {"price from PLN", PriceFromPlnAtRate(A("1"), 430094), A("0.2325")},
      {"null", AmountToPlnAtRate(CAmount::Null(), 430094, true), CAmount::Null()},
      {"overflow", AmountToPlnAtRate(CAmount::FromRaw(INT64_MAX / 2), 999999990, true),
       CAmount::Null()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // The direct formula and the złoty step differ where rounding in between bites.
  EXPECT_EQ(ConvertAmountWithRates(A("2"), "HUF", 109506, "EUR", 430094), A("0.01"));
  EXPECT_EQ(ConvertAmountBetweenCurrencies(A("2"), "HUF", 109506, "EUR", 430094), A("0.00"));
  EXPECT_EQ(ConvertAmountWithRates(A("0.05"), "EUR", 430094, "USD", 398864), A("0.05"));
  EXPECT_EQ(ConvertAmountBetweenCurrencies(A("0.05"), "EUR", 430094, "USD", 398864), A("0.06"));
}

TEST(RateText, FormatsInBothForms) {
  ScopedNumberFormat format(NumberFormatSettings{",", "\xC2\xA0", true});
  const struct {
    std::int32_t stored;
    const char* regional;
    const char* point;
  } cases[] = {
      {430094, "4,3009", "4.3009"},
      {52, "0,05", "0.05"},
      {10, "1", "1"},
      {4300, "430", "430"},
      {1, "", "0"},
      {0, "", "0"},
      {-430094, "", "0"},
      {999999999, "0,099999999", "0.099999999"},
      {10950006, "1,095000", "1.095000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatExchangeRate(c.stored), c.regional) << c.stored;
    EXPECT_EQ(FormatExchangeRate(c.stored, RateTextForm::Point), c.point) << c.stored;
  }
  EXPECT_EQ(FormatRateInPln(Rate("EUR", 43009, 4)), " = 4,3009 PLN");
  ScopedNumberFormat noLeadingZero(NumberFormatSettings{",", "", false});
  EXPECT_EQ(FormatExchangeRate(52), ",05");
  EXPECT_EQ(FormatExchangeRate(52, RateTextForm::Point), "0.05");
}

TEST(RateText, ParsesIntoTheStoredForm) {
  const struct {
    const char* text;
    std::int32_t stored;
  } cases[] = {
      {"4.3009", 430094},
      {"4,3009", 430094},
      {"  +004.30090", 4300905},
      {"0.05", 52},
      {"1", 10},
      {"12abc", 120},
      {".5", 51},
      {"4.123456789", 41234568 * 10 + 7},  // "%.9lf" of an estimate: ten digits
      {"123456789.5", 1234567900},         // nine digits at most: the decimal goes, rounded
      {"214748364.7", 0},                  // rounded it no longer fits 32 bits
      {"21474836.47", 214748370},
      {"0.0000000001", 0},           // below nine decimals: nothing left
      {"0.0000000009", 19},          // rounds to 0.000000001
      {"9.9999999996", 1000000007},  // the carry adds a digit
      {"-4.3", 0},
      {"0", 0},
      {"0.000", 0},
      {"", 0},
      {"abc", 0},
      {"1e5", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseExchangeRate(c.text), c.stored) << c.text;
  // What is written reads back the same.
  for (std::int32_t stored : {430094, 52, 10, 999999999, 2147483647})
    EXPECT_EQ(ParseExchangeRate(FormatExchangeRate(stored, RateTextForm::Point)), stored) << stored;
}
