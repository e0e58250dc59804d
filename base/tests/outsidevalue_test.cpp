#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/outsidevalue.h"

namespace {

struct AmountCase {
  const char* text;
  AmountForm form;
  bool read;
  std::int64_t raw;        // when read
  const char* reasonPart;  // when not read
};

AmountForm Comma() {
  AmountForm f;
  f.point = ',';
  return f;
}
AmountForm Grouped() {
  AmountForm f = Comma();
  f.grouping = " ";
  return f;
}
AmountForm Grosze() {
  AmountForm f;
  f.decimals = 2;
  return f;
}
AmountForm Either() {
  AmountForm f;
  f.eitherPoint = true;
  return f;
}
AmountForm Bounded() {
  AmountForm f;
  f.min = CAmount();
  f.max = CAmount::FromParts(999, 0);
  return f;
}
AmountForm EmptyZero() {
  AmountForm f;
  f.emptyIsZero = true;
  return f;
}

}  // namespace

TEST(OutsideValue, AmountIsReadWholeOrNotAtAll) {
  const std::vector<AmountCase> cases = {
      {"1000.00", {}, true, 10000000, ""},
      {" -12.5 ", {}, true, -125000, ""},
      {"+0.0001", {}, true, 1, ""},
      {".5", {}, true, 5000, ""},
      {"7.", {}, true, 70000, ""},
      {"1.230000", {}, true, 12300, ""},
      {"922337203685477.5807", {}, true, INT64_MAX, ""},
      {"1e400", {}, false, 0, "wykładnik"},
      {"1E5", {}, false, 0, "wykładnik"},
      {"1 000,00", {}, false, 0, "separator"},
      {"1 000.00", {}, false, 0, "separator"},
      {"1\xC2\xA0" "000.00", {}, false, 0, "separator"},
      {"12,345,67", {}, false, 0, "separator"},
      {"12,345,67", Comma(), false, 0, "separator"},
      {"12,50", {}, false, 0, "separator"},
      {"NaN", {}, false, 0, "nie jest kwota"},
      {"-", {}, false, 0, "nie jest kwota"},
      {"", {}, false, 0, "brak"},
      {"  ", {}, false, 0, "brak"},
      {"dziesięć zł", {}, false, 0, "nie jest kwota"},
      {"10zł", {}, false, 0, "nie jest kwota"},
      {"99999999999999999999", {}, false, 0, "zakres"},
      {"922337203685477.5808", {}, false, 0, "zakres"},
      {"1.00001", {}, false, 0, "miejsc"},
      {"12,50", Comma(), true, 125000, ""},
      {"12.50", Comma(), false, 0, "separator"},
      {"1 000,00", Grouped(), true, 10000000, ""},
      {"12 345 678,9", Grouped(), true, 123456789000, ""},
      {"1 00,00", Grouped(), false, 0, "tysięcy"},
      {"1000 000,00", Grouped(), false, 0, "tysięcy"},
      {"1 0000,00", Grouped(), false, 0, "tysięcy"},
      {"12.345", Grosze(), false, 0, "miejsc"},
      {"12.340", Grosze(), true, 123400, ""},
      {"3,5", Either(), true, 35000, ""},
      {"3.5", Either(), true, 35000, ""},
      {"3.5,1", Either(), false, 0, "separator"},
      {"-1", Bounded(), false, 0, "zakres"},
      {"1000", Bounded(), false, 0, "zakres"},
      {"999", Bounded(), true, 9990000, ""},
      {"", EmptyZero(), true, 0, ""},
  };
  for (const AmountCase& c : cases) {
    CAmount out = CAmount::FromParts(77, 0);
    const ReadAnswer answer = ReadOutsideAmount(c.text, c.form, out);
    EXPECT_EQ(answer.IsRead(), c.read) << c.text << " " << answer.Reason();
    if (c.read) {
      EXPECT_EQ(out.GetRaw(), c.raw) << c.text;
      EXPECT_TRUE(answer.Reason().empty());
    } else {
      EXPECT_EQ(out, CAmount::FromParts(77, 0)) << c.text << ": the output stays untouched";
      EXPECT_NE(answer.Reason().find(c.reasonPart), std::string::npos) << c.text << " " << answer.Reason();
    }
  }
}

TEST(OutsideValue, IntegerWithinItsRange) {
  struct Case {
    const char* text;
    std::int64_t min, max;
    bool read;
    std::int64_t value;
  };
  const std::vector<Case> cases = {
      {"42", 0, 100, true, 42},
      {" -7 ", -10, 10, true, -7},
      {"+7", 0, 10, true, 7},
      {"007", 0, 10, true, 7},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
      {"9223372036854775807", INT64_MIN, INT64_MAX, true, INT64_MAX},
      {"9223372036854775808", INT64_MIN, INT64_MAX, false, 0},
      {"99999999999999999999", INT64_MIN, INT64_MAX, false, 0},
      {"101", 0, 100, false, 0},
      {"12a", 0, 100, false, 0},
      {"1.0", 0, 100, false, 0},
      {"1e3", 0, 10000, false, 0},
      {"-", -10, 10, false, 0},
      {"", 0, 10, false, 0},
      {"0x10", 0, 100, false, 0},
      {"\xEF\xBC\x91", 0, 100, false, 0},  // a full-width digit
      {"+-1", -10, 10, false, 0},
      {"1 2", 0, 100, false, 0},
      {"\t12\r\n", 0, 100, true, 12},
  };
  for (const Case& c : cases) {
    std::int64_t out = 555;
    const ReadAnswer answer = ReadOutsideInteger(c.text, c.min, c.max, out);
    EXPECT_EQ(answer.IsRead(), c.read) << c.text;
    EXPECT_EQ(out, c.read ? c.value : 555) << c.text;
  }
  std::uint8_t small = 3;
  EXPECT_FALSE(ReadOutsideInteger("256", small).IsRead());
  EXPECT_EQ(small, 3);
  EXPECT_TRUE(ReadOutsideInteger("255", small).IsRead());
  EXPECT_EQ(small, 255);
  // A range narrower than the type's holds for every type (a day of a month).
  int day = 7;
  EXPECT_FALSE(ReadOutsideInteger("8888888888810", day, 1, 31).IsRead());
  EXPECT_FALSE(ReadOutsideInteger("32", day, 1, 31).IsRead());
  EXPECT_EQ(day, 7);
  long count = 0;
  EXPECT_FALSE(ReadOutsideInteger("4294967296", count, 0L, 100L).IsRead());
  std::uint64_t big = 0;
  EXPECT_TRUE(ReadOutsideInteger("9223372036854775807", big).IsRead());
  EXPECT_FALSE(ReadOutsideInteger("-1", big).IsRead());
  // The smaller signed types keep their upper bound too.
  std::int32_t word = 9;
  EXPECT_FALSE(ReadOutsideInteger("4294967297", word).IsRead());
  EXPECT_FALSE(ReadOutsideInteger("2147483648", word).IsRead());
  EXPECT_EQ(word, 9);
  EXPECT_TRUE(ReadOutsideInteger("-2147483648", word).IsRead());
  EXPECT_EQ(word, INT32_MIN);
  std::int16_t half = 9;
  EXPECT_FALSE(ReadOutsideInteger("40000", half).IsRead());
  EXPECT_FALSE(ReadOutsideInteger("5", half, std::int16_t{0}, std::int16_t{4}).IsRead());
  EXPECT_EQ(half, 9);
}

TEST(OutsideValue, DateAsThePatternWritesIt) {
  struct Case {
    const char* text;
    DateForm form;
    bool read;
    PackedDate date;
  };
  const DateForm iso{};
  const DateForm dotted{"DD.MM.YYYY", false, false};
  const DateForm compact{"YYYYMMDD", false, false};
  const DateForm stamped{"YYYY-MM-DD", true, false};
  const DateForm optional{"YYYY-MM-DD", false, true};
  const DateForm compactTime{"YYYYMMDD", false, false, true};
  const DateForm month{"YYYY-MM", false, false};
  const std::vector<Case> cases = {
      {"2024-02-29", iso, true, MakePackedDate(2024, 2, 29)},
      {" 2024-02-29\n", iso, true, MakePackedDate(2024, 2, 29)},
      {"2023-02-29", iso, false, 0},
      {"2024-02-30", iso, false, 0},
      {"0000-00-00", iso, false, 0},
      {"2024-13-01", iso, false, 0},
      {"2024-2-29", iso, false, 0},
      {"2024-02-29x", iso, false, 0},
      {"2024/02/29", iso, false, 0},
      {"", iso, false, 0},
      {"", optional, true, 0},
      {"31.12.1998", dotted, true, MakePackedDate(1998, 12, 31)},
      {"31-12-1998", dotted, false, 0},
      {"20250301", compact, true, MakePackedDate(2025, 3, 1)},
      {"2025031", compact, false, 0},
      {"2025-03-01T10:20:30", stamped, true, MakePackedDate(2025, 3, 1)},
      {"2025-03-01 10:20", stamped, true, MakePackedDate(2025, 3, 1)},
      {"2025-03-01T10:20:30.123+01:00", stamped, true, MakePackedDate(2025, 3, 1)},
      {"2025-03-01T25:20:30", stamped, false, 0},
      {"2025-03-01T10:20:30", iso, false, 0},
      {"20210315120000", compactTime, true, MakePackedDate(2021, 3, 15)},
      {"20210315", compactTime, true, MakePackedDate(2021, 3, 15)},
      {"20210315246000", compactTime, false, 0},
      {"2021031512", compactTime, false, 0},
      {"20210315120000", compact, false, 0},
      {"2024-05", month, true, MakePackedDate(2024, 5, 1)},
      {"2024-13", month, false, 0},
      {"2024-5", month, false, 0},
  };
  for (const Case& c : cases) {
    PackedDate out = 12345;
    const ReadAnswer answer = ReadOutsideDate(c.text, c.form, out);
    EXPECT_EQ(answer.IsRead(), c.read) << c.text;
    EXPECT_EQ(out, c.read ? c.date : 12345u) << c.text;
    if (!c.read) {
      EXPECT_FALSE(answer.Reason().empty());
    }
  }
}

TEST(OutsideValue, ReportQuotesTheValueSafely) {
  CAmount unused;
  const ReadAnswer answer = ReadOutsideAmount("1\t2", AmountForm{}, unused);
  EXPECT_EQ(DescribeUnreadValue("ledger3.tsv, wiersz 4, kolumna 7", "1\t2", answer),
            "ledger3.tsv, wiersz 4, kolumna 7: „1\\t2” – " + answer.Reason());
  EXPECT_EQ(QuoteOutsideValue("zażółć\x01\xFF"), "zażółć\\x01\\xFF");
  EXPECT_EQ(QuoteOutsideValue(std::string(50, 'a')), std::string(40, 'a') + "…");
  EXPECT_EQ(QuoteOutsideValue("\xC5"), "\\xC5");  // a character cut short
}

TEST(OutsideValue, DecimalAmountIsTheDefaultForm) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount("12.34", a));
  EXPECT_EQ(a, CAmount::FromParts(12, 3400));
  for (const char* bad : {"1e400", "1 000.00", "12,50", "NaN", "-", "99999999999999999999"})
    EXPECT_FALSE(ParseDecimalAmount(bad, a)) << bad;
  EXPECT_EQ(a, CAmount::FromParts(12, 3400));
}

TEST(OutsideValue, ACodeIsOneOfTheFormatsOwnAfterItsBlanks) {
  struct Case {
    const char* text;
    bool read;
    std::size_t index;
  } cases[] = {
      {"75", true, 0}, {" 20\n", true, 1}, {"+75", false, 0}, {"075", false, 0}, {"75a", false, 0},
      {"7 5", false, 0}, {"", false, 0},   {"100", false, 0},
  };
  for (const Case& c : cases) {
    std::size_t index = 9;
    const ReadAnswer answer = ReadOutsideCode(c.text, {"75", "20"}, index);
    EXPECT_EQ(answer.IsRead(), c.read) << c.text;
    EXPECT_EQ(index, c.read ? c.index : 9) << c.text;
    EXPECT_EQ(answer.Reason(), c.read ? "" : "dozwolone: 75, 20") << c.text;
  }
}

TEST(OutsideValue, HexadecimalAndTimeOfDay) {
  struct Case {
    const char* text;
    bool read;
    std::uint64_t value;
  };
  const std::vector<Case> hex = {
      {"ff", true, 255},        {" 1A2b ", true, 0x1A2B}, {"ffffffff", true, 0xFFFFFFFF},
      {"100000000", false, 0},  {"-1", false, 0},         {"0x10", false, 0},
      {"1g", false, 0},         {"", false, 0},           {"99999999999999999999", false, 0},
  };
  for (const Case& c : hex) {
    std::uint64_t out = 7;
    EXPECT_EQ(ReadOutsideHex(c.text, 0xFFFFFFFF, out).IsRead(), c.read) << c.text;
    EXPECT_EQ(out, c.read ? c.value : 7) << c.text;
  }
  const std::vector<Case> times = {
      {"00:00:00", true, 0},    {"23:59:59", true, 86399}, {" 10:20:30 ", true, 37230},
      {"24:00:00", false, 0},   {"10:60:00", false, 0},    {"10:20", false, 0},
      {"1:02:03", false, 0},    {"10-20-30", false, 0},    {"aa:bb:cc", false, 0},
  };
  for (const Case& c : times) {
    int out = -1;
    EXPECT_EQ(ReadOutsideTimeOfDay(c.text, out).IsRead(), c.read) << c.text;
    EXPECT_EQ(out, c.read ? static_cast<int>(c.value) : -1) << c.text;
  }
}
