/*
 * Pins the exact text in which values enter tab-separated table files and how that text is read
 * back. Tables of cases exercise single encoders and parsers first; later tests move up to whole
 * lines built by TsvLine and split by TsvFields, to declared column lists, and to files on disk
 * handled by TsvWriter and TsvReader. Many expectations are literal bytes, so a writer and a
 * reader that drift together still fail here. Text columns leave the program as Windows-1250,
 * which is why national letters appear as hex escapes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

#include "base/dates/packeddate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/recordcolumns.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/tsvline.h"
#include "exchange/tests/kdxtest.h"
#include "platform/testing/tempdir.h"

namespace kdx {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::TempDir;

// Takes whole currency units; the raw value behind a CAmount is in ten-thousandths, so A(2.5)
// holds 25000.
CAmount A(double v) { return DoubleToAmount(v); }

// The writing side of the table files.
TEST(Codec, EncodersWriteThePartsForms) {
  // The encoders run while the table is being built, so a row holds a finished string and its
  // label only serves the failure message.
  struct Case {
    const char* what;
    std::string got;
    std::string expected;
  };
  // Exact zero and null give an empty field, but an amount that merely rounds to zero gives "0":
  // raw 49 is 0.49 hundredths. Halves round away from zero, so 0.125 is 12.5 hundredths and
  // becomes 13. Memo text trades CR, LF and TAB for the bytes FD, FF and FE, because the real ones
  // end lines and fields. Some literals are split since a hex escape would swallow a following
  // letter from a to f.
  const Case cases[] = {
      {"memo a CR LF b TAB c", EncodeText("a\r\nb\tc", false),
       "a\xFD\xFF"
       "b\xFE"
       "c"},
      {"memo undefined byte kept", EncodeText("\x81", false), "\x81"},
      {"memo undefined byte blanked", EncodeText("\x81", true), " "},
      {"memo escape bytes unchanged", EncodeText("\xFD\xFE\xFF", true), "\xFD\xFE\xFF"},
      {"line text", EncodeLineText("  Nowak\r\nJan ", false), "Nowak  Jan"},
      {"line text of controls only", EncodeLineText(" \t\r\n ", false), ""},
      {"line text undefined",
       EncodeLineText("a\x90"
                      "b",
                      true),
       "a b"},
      {"int 0", EncodeInt(0), ""},
      {"int -7", EncodeInt(-7), "-7"},
      {"int max", EncodeInt(2147483647), "2147483647"},
      {"hex 0", EncodeHex(0), ""},
      {"hex 4095", EncodeHex(4095), "fff"},
      {"hex 0x4001", EncodeHex(0x4001), "4001"},
      {"hex -1", EncodeHex(0xFFFFFFFFu), "ffffffff"},
      {"amount zero", EncodeAmount(CAmount()), ""},
      {"amount null", EncodeAmount(CAmount::Null()), ""},
      {"amount 0.01", EncodeAmount(A(0.01)), "1"},
      {"amount 12.34", EncodeAmount(A(12.34)), "1234"},
      {"amount -0.05", EncodeAmount(A(-0.05)), "-5"},
      {"amount 0.005", EncodeAmount(A(0.005)), "1"},
      {"amount -1234.5678", EncodeAmount(CAmount::FromRaw(-12345678)), "-123457"},
      {"amount 0.0049", EncodeAmount(CAmount::FromRaw(49)), "0"},
      {"amount 1234.56", EncodeAmount(A(1234.56)), "123456"},
      {"amount 0.125", EncodeAmount(A(0.125)), "13"},
      {"amount 10", EncodeAmount(A(10)), "1000"},
      {"amount overflow", EncodeAmount(CAmount::FromRaw(INT64_MAX / 10)), ""},
      {"scaled 0.8358", EncodeScaledNumber(0.8358), "8358"},
      {"scaled zero", EncodeScaledNumber(0.0), ""},
      {"float hundredths 1.5", EncodeFloatHundredths(1.5), "150"},
      {"date 2024-02-29", EncodeDate(MakePackedDate(2024, 2, 29)), "2024-02-29"},
      {"date 2024-02-30", EncodeDate(MakePackedDate(2024, 2, 30)), ""},
      {"date 1000-01-01", EncodeDate(MakePackedDate(1000, 1, 1)), ""},
      {"date 2201-01-01", EncodeDate(MakePackedDate(2201, 1, 1)), ""},
      {"date day 0", EncodeDate(MakePackedDate(2024, 1, 0)), ""},
      {"no date", EncodeDate(0), ""},
      {"flag", FlagText(true), "1"},
      {"no flag", FlagText(false), ""},
      {"zero as empty 0", std::string(ZeroAsEmpty("0")), ""},
      {"zero as empty 00", std::string(ZeroAsEmpty("00")), "00"},
      {"zero as empty blank 0", std::string(ZeroAsEmpty(" 0")), " 0"},
      {"zero as empty 10", std::string(ZeroAsEmpty("10")), "10"},
      {"trailing tabs", std::string(TrimTrailingTabs("1\tx\t\t")), "1\tx"},
      {"only tabs", std::string(TrimTrailingTabs("\t\t\t")), ""},
      {"binary", EncodeBinary("\x01\x02\xFF"), "AQL/"},
      {"no time", EncodeDateTime(0), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  // A rate fills three fields, each closed by its own TAB: 41234 with 4 decimals stands for
  // 4.1234. Zero parts are left empty, yet the TABs stay so that later fields keep their
  // positions.
  CurrencyRate euro;
  euro.code[0] = 'E', euro.code[1] = 'U', euro.code[2] = 'R';
  euro.mantissa = 41234;
  euro.decimals = 4;
  EXPECT_EQ(EncodeCurrencyRate(euro), "EUR\t41234\t4\t");
  euro.mantissa = 0;
  euro.decimals = 0;
  EXPECT_EQ(EncodeCurrencyRate(euro), "EUR\t\t\t");
  EXPECT_EQ(EncodeCurrencyRate(CurrencyRate()), "\t\t\t");
}

// The reading side: every parser reads a field whole or answers that it did
// not, the output untouched (the import parsers' cases where they read).
TEST(Codec, DecodersReadAFieldWholeOrNotAtAll) {
  // The value, 24301, passes unchanged through the 32-bit casts below and is no row's expected
  // result, so a parser that writes on refusal is caught.
  constexpr std::int64_t kNo = 0x5EED;  // what an unread output keeps
  struct Case {
    const char* parser;
    std::string text;
    bool read;
    // Rows that are refused carry 0 here, which is ignored; the check expects kNo for them.
    std::int64_t value;  // when read (an amount's raw ten-thousandths)
  };
  // Picks the parser by name and seeds its typed output from out, so what the parser leaves behind
  // can be compared as one 64-bit number. A name that matches no branch falls through to the
  // scaled reader at the end.
  const auto parse = [](std::string_view parser, std::string_view text, std::int64_t& out) -> ReadAnswer {
    if (parser == "int") {
      auto v = static_cast<std::int32_t>(out);
      ReadAnswer a = ParseIntText(text, v);
      out = v;
      return a;
    }
    if (parser == "ulong") {
      auto v = static_cast<std::uint32_t>(out);
      ReadAnswer a = ParseULongText(text, v);
      out = v;
      return a;
    }
    if (parser == "hex") {
      auto v = static_cast<std::uint32_t>(out);
      ReadAnswer a = ParseHexText(text, v);
      out = v;
      return a;
    }
    if (parser == "flag") {
      // A bool cannot carry the marker value, so out is overwritten only after a successful read;
      // copying back always would turn the marker into 1.
      bool v = out != 0;
      ReadAnswer a = ParseBoolText(text, v);
      if (a) out = v;
      return a;
    }
    if (parser == "amount" || parser == "units") {
      CAmount v = CAmount::FromRaw(out);
      // The two forms differ by a factor of 100: "12345" as an amount counts hundredths and gives
      // raw 1234500, while as units it is the raw value 12345 itself.
      ReadAnswer a = parser == "amount" ? ParseAmountText(text, v) : ParseAmountUnitsText(text, v);
      out = v.GetRaw();
      return a;
    }
    if (parser == "date") {
      auto v = static_cast<PackedDate>(out);
      ReadAnswer a = ParseDate(text, v);
      out = v;
      return a;
    }
    // The parser divides by the scale and the result is multiplied back for comparison: "-25000"
    // is read as -2.5 and becomes -25000 again. As with the flag, only a successful read reaches
    // out.
    double v = 0;
    ReadAnswer a = ParseScaledDouble(text, 10000, v);
    if (a) out = static_cast<std::int64_t>(v * 10000);
    return a;
  };
  const auto date = [](int y, int m, int d) { return static_cast<std::int64_t>(MakePackedDate(y, m, d)); };
  // Empty text reads as zero because the encoders write zero as nothing. A leading blank or plus
  // sign is accepted for numbers, but leftovers after the number are not. "4294967297" guards
  // against cutting to 32 bits, which would yield 1, whereas "-1" as an unsigned value does wrap
  // to 4294967295. "1.23456" is refused since hundredths with more than two decimals do not fit
  // ten-thousandths. The NUL row splits its literal so that the digit 3 does not join the octal
  // escape.
  const Case cases[] = {
      {"int", "", true, 0},
      {"int", "42", true, 42},
      {"int", " -7", true, -7},
      {"int", "+5", true, 5},
      {"int", "2147483647", true, 2147483647},
      {"int", "12ab", false, 0},
      {"int", "x", false, 0},
      {"int", "4294967297", false, 0},
      {"int", "NaN", false, 0},
      {"int", "-", false, 0},
      {"int", "1.0", false, 0},
      {"int", "99999999999999999999", false, 0},
      {"int", std::string("12\0" "3", 4), false, 0},
      {"ulong", "", true, 0},
      {"ulong", "42", true, 42},
      {"ulong", "-1", true, 4294967295},
      {"ulong", "4294967295", true, 4294967295},
      {"ulong", "42abc", false, 0},
      {"ulong", "99999999999", false, 0},
      {"hex", "", true, 0},
      {"hex", "ff", true, 255},
      {"hex", "1A2B", true, 6699},
      {"hex", "0x10", false, 0},
      {"hex", "fffffffff", false, 0},
      {"hex", "1g", false, 0},
      {"flag", "1", true, 1},
      {"flag", "", true, 0},
      {"flag", "0", true, 0},
      {"flag", "true", false, 0},
      {"flag", "01", false, 0},
      {"flag", "2", false, 0},
      {"flag", " 1", false, 0},
      {"amount", "", true, 0},
      {"amount", "12345", true, 1234500},
      {"amount", "12345.67", true, 1234567},
      {"amount", "-5", true, -500},
      {"amount", "0.5", true, 50},
      {"amount", " 7", true, 700},
      {"amount", "1.5", true, 150},
      {"amount", "1.23456", false, 0},
      {"amount", "abc", false, 0},
      {"amount", "dziesięć zł", false, 0},
      {"amount", "1e400", false, 0},
      {"amount", "1 000,00", false, 0},
      {"amount", "12,345,67", false, 0},
      {"amount", "NaN", false, 0},
      {"amount", "-", false, 0},
      {"amount", "99999999999999999999", false, 0},
      {"units", "12345", true, 12345},
      {"units", "", true, 0},
      {"units", "12.5", false, 0},
      {"units", "3000000000", false, 0},
      {"scaled", "", true, 0},
      {"scaled", "-25000", true, -25000},
      {"scaled", "12345", true, 12345},
      {"scaled", "1.5", false, 0},
      {"date", "", true, 0},
      {"date", "2024-02-29", true, date(2024, 2, 29)},
      {"date", "2024-2-3", false, 0},
      {"date", "2024-02-30", false, 0},
      {"date", "0000-00-00", false, 0},
      {"date", "0999-01-01", false, 0},
      {"date", "2201-01-01", false, 0},
      {"date", "2024.02.29", false, 0},
      {"date", "zaraz", false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t out = kNo;
    const ReadAnswer answer = parse(c.parser, c.text, out);
    EXPECT_EQ(answer.IsRead(), c.read) << c.parser << " " << c.text;
    EXPECT_EQ(out, c.read ? c.value : kNo) << c.parser << " " << c.text;
    // A reason must accompany a refusal and be absent from a successful read.
    EXPECT_EQ(answer.Reason().empty(), c.read) << c.parser << " " << c.text;
  }

  EXPECT_EQ(DecodeText("x\xFEy\xFFz\xFD"), "x\ty\nz\r");
  EXPECT_EQ(DecodeText("plain"), "plain");

  // An empty code means złoty, and the other two fields are then ignored: "999" and "3" still give
  // mantissa 1 with 0 decimals.
  CurrencyRate pln;
  ASSERT_TRUE(ParseCurrencyRate("", "999", "3", pln).IsRead());
  EXPECT_EQ(std::string(pln.code), "PLN");
  EXPECT_EQ(pln.mantissa, 1u);
  EXPECT_EQ(pln.decimals, 0);
  // Codes longer than three letters are cut, so "EURO" becomes EUR, while a shorter one such as
  // "X" is kept as it is.
  CurrencyRate eur;
  ASSERT_TRUE(ParseCurrencyRate("EURO", "41234", "4", eur).IsRead());
  EXPECT_EQ(std::string(eur.code), "EUR");
  EXPECT_EQ(eur.mantissa, 41234u);
  EXPECT_EQ(eur.decimals, 4);
  CurrencyRate one;
  ASSERT_TRUE(ParseCurrencyRate("X", "1", "0", one).IsRead());
  EXPECT_EQ(std::string(one.code), "X");
  CurrencyRate widest;
  ASSERT_TRUE(ParseCurrencyRate("USD", "4294967295", "4", widest).IsRead());
  EXPECT_EQ(widest.mantissa, 4294967295u);
  // Reuses the filled object on purpose: empty fields must overwrite the old mantissa with 0, not
  // leave it standing.
  ASSERT_TRUE(ParseCurrencyRate("USD", "", "", widest).IsRead());
  EXPECT_EQ(widest.mantissa, 0u);
  // A NUL in the code would cut it short, to the złoty's empty code.
  for (const std::string_view code : {std::string_view("\0EU", 3), std::string_view("E\0R", 3)}) {
    // Starts as a copy of a valid rate, so a refusal that had already stored part of its input
    // would show in the code.
    CurrencyRate kept = eur;
    // Starts at -1 because the expected index is 0, the code's field; a parser that never set it
    // would otherwise pass.
    int unread = -1;
    EXPECT_FALSE(ParseCurrencyRate(code, "43009", "4", kept, &unread).IsRead());
    EXPECT_EQ(unread, 0);
    EXPECT_EQ(std::string(kept.code), "EUR");
  }
  for (const auto& [mantissa, places, field] :
       {std::tuple{"4,1234", "4", 1}, {"41234", "256", 2}, {"41234", "cztery", 2},
        // The writer never writes a negative rate: -1 is no 4 294 967 295.
        {"-1", "4", 1}, {"-2147483648", "4", 1}, {"4294967296", "4", 1}}) {
    CurrencyRate kept = eur;
    // Here 0 is a usable starting value, since the expected indexes are 1 for the mantissa and 2
    // for the decimals.
    int unread = 0;
    EXPECT_FALSE(ParseCurrencyRate("USD", mantissa, places, kept, &unread).IsRead()) << mantissa;
    EXPECT_EQ(unread, field) << mantissa;
    EXPECT_EQ(std::string(kept.code), "EUR") << mantissa;
  }

  // tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024. With tm_isdst at -1,
  // mktime itself decides whether summer time applies, which keeps the expected moment right in
  // the time zone of the machine running the test.
  std::tm local{};
  local.tm_year = 124, local.tm_mon = 4, local.tm_mday = 6, local.tm_hour = 13, local.tm_min = 5,
  local.tm_sec = 7, local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  // More than one blank may separate date and time, and the encoder's own output must parse to the
  // same second.
  for (const std::string& t :
       {std::string("2024-05-06 13:05:07"), std::string("2024-05-06  13:05:07"), EncodeDateTime(moment)}) {
    std::int64_t time = 0;
    ASSERT_TRUE(ParseDateTimeText(t, time).IsRead()) << t;
    EXPECT_EQ(time, moment) << t;
  }
  // Begins nonzero so that the empty field has to store 0, the counterpart of EncodeDateTime(0)
  // giving empty text.
  std::int64_t none = 5;
  ASSERT_TRUE(ParseDateTimeText("", none).IsRead());
  EXPECT_EQ(none, 0);
  // Refused are texts without a time or without seconds, a moment before 1970, characters left
  // over, and calendar values out of range. The last matter because mktime would quietly turn 30
  // February into 1 March instead of failing.
  for (const char* t :
       {"2024-05-06", "2024-05-06 13:05", "1969-12-31 23:59:59", "2024-13-01 00:00:00",
        "2024-02-30 10:00:00", "2024-05-06 24:00:00", "2024-05-06 10:60:00",
        "99999999999-01-01 00:00:00", "2024-05-06 13:05:07x", "0000-00-00 00:00:00"}) {
    std::int64_t time = 5;
    EXPECT_FALSE(ParseDateTimeText(t, time).IsRead()) << t;
    EXPECT_EQ(time, 5) << t;
  }

  // Base64 turns three bytes into four characters; "$" is outside its alphabet, so the whole text
  // is refused instead of being decoded up to that point.
  EXPECT_EQ(DecodeBinary("AQL/"), std::string("\x01\x02\xFF"));
  EXPECT_FALSE(DecodeBinary("A$"));
}

TEST(Codec, SmallRulesOfTheDrivers) {
  struct Case {
    int got;
    int expected;
  };
  // The first two rules divide and drop the remainder: 19 / 10 is 1 and 1234 / 100 is 12. In the
  // PackCodeBits rows the first unit costs 8 and each further one 32, so 8 units give 8 + 7 * 32 =
  // 232.
  const Case cases[] = {
      {PackingShare(15), 1},         {PackingShare(19), 1},         {PackingShare(530), 53},
      {UnpackProgressSteps(199), 1}, {UnpackProgressSteps(200), 2}, {UnpackProgressSteps(1234), 12},
      {PackCodeBits(0), 0},          {PackCodeBits(1), 8},          {PackCodeBits(2), 40},
      {PackCodeBits(8), 232},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // The second amount is taken from the first, 10 - 2.5 = 7.5 or raw 75000, and a null first
  // operand makes the result null.
  EXPECT_EQ(AmountDifference(A(10), A(2.5)).GetRaw(), 75000);
  EXPECT_TRUE(AmountDifference(CAmount::Null(), A(1)).IsNull());
}

// A unit price keeps its ten-thousandths: hundredths with the decimals a
// grosz does not hold, which the reader of hundredths takes back exactly.
TEST(Codec, APreciseAmountIsWrittenInHundredthsAndReadBackExactly) {
  struct Case {
    std::int64_t raw;  // ten-thousandths
    const char* written;
  };
  // Raw 123456 is 12.3456, or 1234.56 hundredths, where EncodeAmount would round to 1235. Trailing
  // zeros go, and the point with them when nothing follows: 123400 is written "1234" and -123450
  // is written "-1234.5".
  const Case cases[] = {
      {123456, "1234.56"}, {125, "1.25"},   {-125, "-1.25"}, {123400, "1234"},
      {1, "0.01"},         {-123450, "-1234.5"}, {0, ""},   {99999999999999, "999999999999.99"},
  };
  for (const Case& c : cases) {
    const CAmount amount = CAmount::FromRaw(c.raw);
    EXPECT_EQ(EncodePreciseAmount(amount), c.written) << c.raw;
    CAmount back;
    ASSERT_TRUE(ParseAmountText(c.written, back)) << c.written;
    EXPECT_EQ(back.GetRaw(), c.raw) << c.written;
  }
  // Null is checked on the writing side only, because the empty text it shares with zero reads
  // back as raw 0.
  EXPECT_EQ(EncodePreciseAmount(CAmount::Null()), "");
}

// A line built against declared columns takes each value in its column's
// kind, cut to its width; another kind or a column past them is the
// program's fault, refused. Read back, the columns give their widths.
TEST(Codec, DeclaredColumnsHoldTheWriterAndTheReaderToOneLayout) {
  const FileColumns columns = {{"a", ColumnKind::Number}, {"b", ColumnKind::Text, 4}, {"c", ColumnKind::Flag}};
  TsvLine line(&columns);
  line.Number(7).Text("Żółwik").Flag(true);
  // The width of 4 counts characters, not bytes: "Żółw" takes seven bytes in UTF-8 but four in
  // Windows-1250, and "ik" is dropped.
  EXPECT_EQ(line.bytes(), "7\t\xAF\xF3\xB3w\t1");
  EXPECT_THROW(line.Flag(false), ColumnMismatch);  // past the three
  TsvLine wrong(&columns);
  // Fills column a, so that the next value meets the text column and the refusal is about kind,
  // not position.
  wrong.Number(1);
  EXPECT_THROW(wrong.Amount(CAmount::FromRaw(1)), ColumnMismatch);  // a text's column

  TsvFields f("7\t\xAF\xF3\xB3wik i \xBF" "aba\t1", FieldCountOf(columns));
  // Once the columns are declared, Text(1) cuts to the width of b without being given one, and
  // Column(2) picks its value type from the flag kind.
  f.SetDeclared(&columns);
  EXPECT_EQ(f.Text(1), "Żółw");
  EXPECT_EQ(f.Column(2).boolVal(), true);
  EXPECT_EQ(f.DeclaredAt(1)->field, "b");
}

// A record's columns: the list writes the record's line and reads it back
// into another record; an 8- or 16-bit member reads only what it holds (a
// value past it is not read, never cut to its low bits); a member of a type
// the column's kind has no form for is the program's fault, refused.
TEST(Codec, RecordColumnsWriteAndReadOneRecordByOneList) {
  struct Row {
    std::uint8_t days = 0;
    std::int16_t rate = 0;
    std::string name;
    CAmount amount;
    bool mark = false;
  };
  // Ties each column to a member of Row. The order of the Add calls is the order of fields in the
  // line, so moving one changes the format for writer and reader alike.
  RecordColumns<Row> columns;
  columns.Add({"days", ColumnKind::Integer}, &Row::days)
      .Add({"rate", ColumnKind::Integer}, &Row::rate)
      .Add({"name", ColumnKind::Text, 5}, &Row::name)
      .Add({"amount", ColumnKind::Amount}, &Row::amount)
      .Add({"mark", ColumnKind::Flag}, &Row::mark);
  // The name exercises both cutting and trimming: five characters of "Łódź Kaliska" end in a
  // blank, and the line holds only "Łódź". Raw -123456700 is -12345.67, written as -1234567
  // hundredths.
  const Row row{31, -12000, "Łódź Kaliska", CAmount::FromRaw(-123456700), true};
  TsvLine line(&columns.columns());
  columns.Write(row, line);
  EXPECT_EQ(line.bytes(), "31\t-12000\t\xA3\xF3" "d\x9F\t-1234567\t1");
  Row back;
  columns.Read(TsvFields(line.bytes(), FieldCountOf(columns.columns())), back);
  EXPECT_EQ(back.days, 31);
  EXPECT_EQ(back.rate, -12000);
  EXPECT_EQ(back.name, "Łódź");
  EXPECT_EQ(back.amount, row.amount);
  EXPECT_TRUE(back.mark);

  // 256 is one past the 8-bit maximum, 65536 one past what 16 bits hold even unsigned, and -32769
  // one below the signed 16-bit minimum. The fields left out of these lines read as empty, so the
  // refusal comes from the first two.
  for (const char* text : {"256	1", "1	65536", "1	-32769", "x	1"}) {
    Row other;
    const TsvFields f(text, FieldCountOf(columns.columns()));
    EXPECT_THROW(columns.Read(f, other), UnreadField) << text;
  }
  // The mismatch between an amount column and a string member does not have to surface in Add; the
  // exception is expected once a record is written.
  RecordColumns<Row> wrong;
  wrong.Add({"name", ColumnKind::Amount}, &Row::name);
  TsvLine refused(&wrong.columns());
  EXPECT_THROW(wrong.Write(row, refused), ColumnMismatch);
}

// A line of every column kind reads back the values it was built of.
TEST(Codec, EveryColumnKindRoundTrips) {
  ScopedKdxSandbox sandbox;
  CurrencyRate euro;
  euro.code[0] = 'E', euro.code[1] = 'U', euro.code[2] = 'R';
  euro.mantissa = 43012;
  euro.decimals = 4;
  const std::int64_t when = 1714993507;
  // No columns are declared here, so kinds may follow in whatever order. Number(0) is written as
  // "0", unlike EncodeInt(0), which gives empty text. The currency occupies fields 10 to 12, which
  // moves the text after it to 13 and makes 24 fields out of 22 calls.
  TsvLine line;
  line.Number(0)
      .Integer(-42)
      .Hex(0xBEEF)
      .Flag(true)
      .Amount(A(-1234.56))
      .AmountUnits(CAmount::FromRaw(8358))
      .ScaledNumber(0.8358)
      .FloatHundredths(1.5)
      .Date(MakePackedDate(2024, 2, 29))
      .DateTime(when)
      .Currency(euro)
      .Text("Zażółć gęślą jaźń")
      .Memo("linia 1\r\nlinia\t2")
      .Utf8Text("Ñandú — €")
      .Binary(std::string("\0\x01\xFF", 3))
      .Sealed("hasło PDF")
      .Stored("as-is")
      .ZeroAsEmptyText("0")
      .Stored("Łódź\t✓ \r\n")
      .Stored("<a>\n\tø</a>")
      .Utf8Memo("Ñandú\n€")
      .PreciseAmount(CAmount::FromRaw(-125));
  // Nothing is reported lost although "Ñ" is missing from Windows-1250, because it occurs only in
  // the UTF-8 fields, which skip that conversion.
  EXPECT_TRUE(line.lostColumns().empty());
  // Only TABs at the end are trimmed, so the empty field 19 in the middle keeps its place. Asking
  // for 26 fields leaves 24 and 25 missing for the null checks at the end.
  const TsvFields f(std::string(TrimTrailingTabs(line.bytes())), 26);
  EXPECT_EQ(f.found(), 24);
  EXPECT_EQ(f.Raw(0), "0");
  EXPECT_EQ(f.Int(1), -42);
  EXPECT_EQ(f.Hex(2), 0xBEEFu);
  EXPECT_TRUE(f.Flag(3));
  EXPECT_EQ(f.Amount(4).GetRaw(), A(-1234.56).GetRaw());
  EXPECT_EQ(f.AmountUnits(5).GetRaw(), 8358);
  EXPECT_DOUBLE_EQ(f.ScaledNumber(6), 0.8358);
  EXPECT_DOUBLE_EQ(f.FloatHundredths(7), 1.5);
  EXPECT_EQ(f.Date(8), MakePackedDate(2024, 2, 29));
  EXPECT_EQ(f.DateTime(9), when);
  const CurrencyRate back = f.Currency(10);
  EXPECT_EQ(std::string(back.code), "EUR");
  EXPECT_EQ(back.mantissa, 43012u);
  EXPECT_EQ(back.decimals, 4);
  EXPECT_EQ(f.Text(13), "Zażółć gęślą jaźń");
  EXPECT_EQ(f.Text(13, 6), "Zażółć");  // widths count characters
  EXPECT_EQ(f.Memo(14), "linia 1\r\nlinia\t2");
  EXPECT_EQ(f.Utf8Text(15), "Ñandú — €");
  // The NUL survives because binary data travels as Base64; raw in the line, it would cut the
  // field short.
  EXPECT_EQ(f.Binary(16), std::string("\0\x01\xFF", 3));
  const SealedValue sealed = f.Sealed(17, true);
  EXPECT_EQ(sealed.plain, "hasło PDF");
  EXPECT_FALSE(sealed.unreadable);
  EXPECT_EQ(f.Raw(18), "as-is");
  EXPECT_EQ(f.Raw(19), "");
  // Stored text returns its TAB and line ends exactly. They cannot stand in the line as they are,
  // or they would split the field and shift those after it.
  EXPECT_EQ(f.Stored(20), "Łódź\t✓ \r\n");
  EXPECT_EQ(f.Stored(21), "<a>\n\tø</a>");
  EXPECT_EQ(f.Utf8Memo(22), "Ñandú\n€");
  EXPECT_EQ(f.PreciseAmount(23).GetRaw(), -125);
  EXPECT_EQ(DateFromVariant(f.Value(ColumnKind::Date, 8)).ToPacked(), MakePackedDate(2024, 2, 29));
  // A field the line never had gives a null variant whatever the kind, which tells it apart from a
  // field that was read.
  EXPECT_TRUE(f.Value(ColumnKind::Date, 24).IsNull());
  EXPECT_TRUE(f.Value(ColumnKind::Text, 24).IsNull());
}

// A character Windows-1250 lacks is written as '?' and reported once per
// column of the file, as a counted line naming the file and the row.
TEST(Codec, ACharacterTheCodePageLacksIsLoggedOncePerColumn) {
  TempDir dir;
  // The log has to be open before the writer runs, as the replaced characters are reported there,
  // and closed before the file is read so that its lines are all on disk.
  OpenJobLog(dir.file("log.txt"));
  TsvWriter writer;
  ASSERT_TRUE(writer.Open(dir.file("kt.tsv")));
  ASSERT_TRUE(writer.Write(TsvLine().Number(1).Text("Peña").Text("ok")));
  // Column 2 loses a character again here, yet it was reported for row 1; together with column 3
  // in row 3 that makes the two problems counted below.
  ASSERT_TRUE(writer.Write(TsvLine().Number(2).Text("Muñoz").Text("Łódź")));
  ASSERT_TRUE(writer.Write(TsvLine().Number(3).Text("x").Text("señor")));
  // Empty columns at the end leave no TABs behind, so this row is just "4" and its line end.
  ASSERT_TRUE(writer.Write(TsvLine().Number(4).Text("").Text("").Text("")));
  ASSERT_TRUE(writer.Close());
  CloseJobLog();
  EXPECT_EQ(JobLogProblemCount(), 2);
  EXPECT_EQ(ReadFile(dir.file("kt.tsv")),
            "1\tPe?a\tok\r\n2\tMu?oz\t\xA3\xF3"
            "d\x9F\r\n3\tx\tse?or\r\n4\r\n");
  const std::string log = ReadFile(dir.file("log.txt"));
  // Rows and columns in the message count from 1, unlike the field indexes of TsvFields.
  EXPECT_NE(log.find("plik kt.tsv, wiersz 1, kolumna 2"), std::string::npos) << log;
  EXPECT_NE(log.find("plik kt.tsv, wiersz 3, kolumna 3"), std::string::npos) << log;
}

TEST(Codec, TheReaderTakesBothLineEndsAndRefusesAnOverlongLine) {
  TempDir dir;
  // Mixes CRLF with a bare LF, holds an empty line that must come back as an empty string, and
  // ends without a line end, where the last line must still be delivered.
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("a.tsv"), "a\tb\r\nc\n\r\nlast"));
  TsvReader reader;
  ASSERT_TRUE(reader.Open(dir.file("a.tsv")));
  std::string line;
  std::vector<std::string> lines;
  while (reader.Next(line) == LineStatus::Ok) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\tb", "c", "", "last"}));
  EXPECT_DOUBLE_EQ(reader.Fraction(), 1.0);

  ASSERT_TRUE(
      kalder::testing::WriteFile(dir.file("b.tsv"), "ok\n" + std::string(100, 'x') + "\nafter\n"));
  // The same reader is opened again, now with a limit of 50, which the 100 characters of the
  // second line exceed.
  ASSERT_TRUE(reader.Open(dir.file("b.tsv"), 50));
  EXPECT_EQ(reader.Next(line), LineStatus::Ok);
  EXPECT_EQ(reader.Next(line), LineStatus::TooLong);
  EXPECT_FALSE(reader.Open(dir.file("missing.tsv")));
}

TEST(Codec, SplittingFillsMissingFieldsAndCutsAtNul) {
  struct Case {
    std::string line;
    int count;
    int found;
    std::vector<std::string> fields;
    int extra = 0;  // fields past the count, TABs at the end aside
  };
  // Missing fields are filled with empty text but not counted as found, though an empty line still
  // counts one. In "x\ty\t\tz\t" with two fields wanted, an empty field and "z" are left over and
  // the closing TAB is ignored, hence 2 extra. A NUL ends only its own field: "ab\0c" becomes "ab"
  // and the next field "d" is intact.
  const Case cases[] = {
      {"x\ty", 4, 2, {"x", "y", "", ""}},
      {"x\t\tz", 3, 3, {"x", "", "z"}},
      {"x\ty\tz", 2, 2, {"x", "y"}, 1},
      {"x\ty\t\t", 2, 2, {"x", "y"}},
      {"x\ty\t\tz\t", 2, 2, {"x", "y"}, 2},
      {"x\ty" + std::string(500, '\t') + "z", 2, 2, {"x", "y"}, 500},
      {"", 3, 1, {"", "", ""}},
      {std::string("ab\0c\td", 6), 2, 2, {"ab", "d"}},
  };
  for (const Case& c : cases) {
    const TsvFields f(c.line, c.count);
    EXPECT_EQ(f.found(), c.found) << c.line;
    EXPECT_EQ(f.extra(), c.extra) << c.line;
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(f.Raw(i), c.fields[static_cast<std::size_t>(i)]) << c.line;
    EXPECT_EQ(f.Text(0, 3), c.fields[0].substr(0, 3));
  }
}

TEST(Codec, FilesAreFoundWithoutRegardToCase) {
  TempDir dir;
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("PIT11.tsv"), "x"));
  // The answer carries the name as it stands on disk, not as it was asked for; on a case-sensitive
  // file system the requested spelling could not be opened.
  EXPECT_EQ(FindArchiveFile(dir.path(), "pit11.tsv"), dir.file("PIT11.tsv"));
  EXPECT_EQ(FindArchiveFile(dir.path(), "PIT11.tsv"), dir.file("PIT11.tsv"));
  EXPECT_FALSE(FindArchiveFile(dir.path(), "pit40.tsv"));
}

}  // namespace
}  // namespace kdx
