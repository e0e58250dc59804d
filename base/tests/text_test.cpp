/*
 * Pins the exact output of the text helpers: Polish collation, identifier grouping, number and
 * date texts, composed strings, fixed-width line buffers, code page conversion and UTF-8 handling.
 * The tests share no fixture; inputs are built in place and results compared directly, so a moved
 * separator or cut-off shows at once. Number and time formatting also depend on state outside
 * their arguments, the number format and the time zone, which is set in a narrow block around the
 * checks that need it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/text/ansi.h"
#include "base/text/compose.h"
#include "base/text/datetext.h"
#include "base/text/identifiers.h"
#include "base/text/lines.h"
#include "base/text/numbers.h"
#include "base/text/polishorder.h"
#include "base/text/utf8.h"
#include "platform/testing/tempdir.h"

TEST(PolishOrder, SortsPolishLettersAfterTheirBaseLetter) {
  // The order lists and the database use: Polish letters right after their base
  // letter, ż before ź... see collate.h; by case only when the texts tie.
  std::vector<std::string> words = {"Żaba", "zebra", "Łódź", "lody", "ćma", "cma",  "abcd",
                                    "abc",  "źle",   "Ala",  "ala",  "Ąla", "Bela", "żaba"};
  // std::sort needs a strict less-than, so the three-way result is compared with 0 and equal texts
  // yield false.
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return ComparePolishText(a, b) < 0; });
  const std::vector<std::string> expected = {"abc", "abcd", "ala",  "Ala",   "Ąla", "Bela", "cma",
                                             "ćma", "lody", "Łódź", "zebra", "źle", "żaba", "Żaba"};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(ComparePolishText("abc", "abc"), 0);
  EXPECT_LT(ComparePolishText("abc", "abcd"), 0);
  EXPECT_GT(ComparePolishText("b", "ą"), 0);
  // Sort keys order as the comparison does.
  for (std::size_t i = 0; i + 1 < expected.size(); ++i)
    EXPECT_LT(PolishTextSortKey(expected[i]), PolishTextSortKey(expected[i + 1])) << expected[i];
}

TEST(Identifiers, NipAndAccountForms) {
  EXPECT_EQ(DigitsOnly("PL 774-000 14a54"), "7740001454");
  EXPECT_EQ(FormatNipDashed("1234567890", false), "123-456-78-90");
  EXPECT_EQ(FormatNipDashed("123-45-67-890", false), "123-456-78-90");
  // Short input is grouped as far as it goes: three digits already get their dash with nothing
  // after it. Digits past the tenth are dropped.
  EXPECT_EQ(FormatNipDashed("12345", false), "123-45");
  EXPECT_EQ(FormatNipDashed("123", false), "123-");
  EXPECT_EQ(FormatNipDashed("123456789012", false), "123-456-78-90");
  EXPECT_EQ(FormatNipDashed("12 345", true), "12 345");
  EXPECT_EQ(FormatNipDashed("", false), "");

  // 26 digits open with a group of two, 2 + 6 × 4; with PL in front the 28 characters make seven
  // groups of four.
  EXPECT_EQ(GroupAccountDigits("61109010140000071219812874"), "61 1090 1014 0000 0712 1981 2874");
  EXPECT_EQ(GroupAccountDigits("PL61109010140000071219812874"),
            "PL61 1090 1014 0000 0712 1981 2874");
  EXPECT_EQ(GroupAccountDigits(""), "");

  EXPECT_EQ(FormatBankAccount("61109010140000071219812874", false, false),
            "61 1090 1014 0000 0712 1981 2874");
  EXPECT_EQ(FormatBankAccount("61109010140000071219812874", true, false),
            "PL61 1090 1014 0000 0712 1981 2874");
  // Grouped from the left: 22 characters give five fours and a last group of two.
  EXPECT_EQ(FormatBankAccount("GB82WEST12345698765432", false, true),
            "GB82 WEST 1234 5698 7654 32");
  EXPECT_EQ(FormatBankAccount("123456/DEUTDEFF500", false, true), "123456 (BIC: DEUTDEFF500)");
  EXPECT_EQ(FormatBankAccount("123456/DEUTDEFF500", false, false), "123456/DEUTDEFF500");
}

TEST(NumberTexts, FixedDecimalsHexAndParsing) {
  {
    // The decimal comma expected below comes from the format held by this scope. The integer
    // counts the smallest units, so 5 with two decimals is padded to 0,05.
    ScopedNumberFormat fmt(ScopedNumberFormat::Polish());
    EXPECT_EQ(FormatFixedDecimal(12345, 2), "123,45");
    EXPECT_EQ(FormatFixedDecimal(5, 2), "0,05");
    EXPECT_EQ(FormatFixedDecimal(7, 3), "0,007");
    EXPECT_EQ(FormatFixedDecimal(100, 2), "1,00");
    EXPECT_EQ(FormatFixedDecimal(42, 0), "42,");
  }
  EXPECT_EQ(FormatTwoDigits(0), "");
  EXPECT_EQ(FormatTwoDigits(7), "07");
  EXPECT_EQ(FormatTwoDigits(123), "123");
  EXPECT_EQ(FormatHex(0), "");
  EXPECT_EQ(FormatHex(255), "ff");
  EXPECT_EQ(FormatHex(-1), "ffffffff");

  // Starts at -1 so that the 0 stored for an empty text is seen to be written.
  long v = -1;
  EXPECT_TRUE(ParseDigitsLong("", &v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(ParseDigitsLong("0042", &v));
  EXPECT_EQ(v, 42);
  EXPECT_FALSE(ParseDigitsLong("4 2", &v));
  EXPECT_FALSE(ParseDigitsLong("-42", &v));
  EXPECT_FALSE(ParseDigitsLong("99999999999999999999", &v));
  // The refused texts above, the overflowing one included, left the last good value in place.
  EXPECT_EQ(v, 42);

  EXPECT_EQ(ParseMonthNumber("1"), 1);
  EXPECT_EQ(ParseMonthNumber("13"), 13);
  EXPECT_EQ(ParseMonthNumber("14"), 0);
  EXPECT_EQ(ParseMonthNumber("0"), 0);
  EXPECT_EQ(ParseMonthNumber("x"), 0);

  EXPECT_EQ(CountSetBits(0), 0);
  EXPECT_EQ(CountSetBits(0xFFF), 12);
  EXPECT_EQ(MakeMonthMask(1, 12), 0xFFFu);
  // Month m is bit m - 1, so 3 to 5 sets bits 2, 3 and 4: 4 + 8 + 16 = 0x1C. A reversed range
  // gives an empty mask, and month 13 has a bit of its own.
  EXPECT_EQ(MakeMonthMask(3, 5), 0x1Cu);
  EXPECT_EQ(MakeMonthMask(5, 3), 0u);
  EXPECT_EQ(MakeMonthMask(13, 13), 0x1000u);
}

TEST(DateTexts, FixedFormsAndTimes) {
  EXPECT_EQ(FormatDateDMY(CDate(2024, 3, 7)), "07-03-2024");
  EXPECT_EQ(FormatDateDMY(CDate()), "");
  EXPECT_EQ(FormatDateDMY(MakePackedDate(2024, 3, 7)), "07-03-2024");
  EXPECT_EQ(FormatDateDMY(PackedDate{0}), "");
  EXPECT_EQ(FormatNumberMonthYear(15, MakePackedDate(2024, 3, 7)), "15/3/2024");
  EXPECT_EQ(FormatNumberMonthYear(15, 0), "brak daty");
  EXPECT_EQ(FormatTime64(0, true), "");
  {
    // The result is in local time, so the zone is fixed before the wall clock is compared; tzset
    // makes the C library read TZ again.
    kalder::testing::ScopedEnv tz("TZ", "UTC");
    tzset();
    EXPECT_EQ(FormatTime64(1709812800, true), "2024-03-07 12:00:00");
    EXPECT_EQ(FormatTime64(1709812800, false), "2024-03-07 12:00");
  }
  // TZ has changed again with the end of the block, and the C library keeps the old zone until it
  // is told.
  tzset();
}

TEST(ComposedTexts, SlashesLettersSpacesAndUrls) {
  EXPECT_EQ(AppendSlashPart("FV/12", "2024"), "FV/12/2024");
  EXPECT_EQ(AppendSlashPart("FV/12", ""), "FV/12");
  // The initial is a whole character: Ł takes two bytes.
  EXPECT_EQ(FormatLetteredItem("Łukasz", "Nowak"), "Ł. Nowak");
  EXPECT_EQ(FormatLetteredItem("J", "Kowalski"), "J. Kowalski");
  EXPECT_EQ(FormatLetteredItem("", "Kowalski"), "Kowalski");
  EXPECT_EQ(NormalizeSpaces("  Jan\t  Kowalski \r\n ul.  Długa  "), "Jan Kowalski ul. Długa");
  EXPECT_EQ(NormalizeSpaces("\tx"), "x");
  EXPECT_EQ(NormalizeSpaces(" \t "), "");
  EXPECT_EQ(UrlEncode("a b", false), "a+b");
  EXPECT_EQ(UrlEncode("a b", true), "a%20b");
  EXPECT_EQ(UrlEncode("A-z_0.9~/&=", false), "A-z_0.9%7E%2F%26%3D");
  EXPECT_EQ(UrlEncode("\xB1", false), "%B1");  // a byte of another code page
  EXPECT_EQ(UrlEncode("ą", false), "%C4%85");
  // A refused value as a message shows it: one line, at most 40 characters.
  EXPECT_EQ(NamedOutsideValue("P_15", "1 000.00"), "P_15 \"1 000.00\"");
  EXPECT_EQ(NamedOutsideValue("P_15", ""), "P_15 \"\"");
  // CR, LF and tab become one space each, hence two spaces for CR LF.
  EXPECT_EQ(NamedOutsideValue("nazwa", "a\r\nb\tć"), "nazwa \"a  b ć\"");
  // The limit counts characters, not bytes: of 41 the first 40 stay, ending in ą, and the dots
  // come on top.
  EXPECT_EQ(NamedOutsideValue("x", std::string(39, 'a') + "ąę"),
            "x \"" + std::string(39, 'a') + "ą...\"");
}

TEST(FixedLines, SplitAndJoinKeepInnerEmptyLines) {
  char rows[4][6];
  // The text has five lines for four rows, so y is dropped. A row of 6 bytes holds 5 and a
  // terminator, which cuts cdefghij to cdefg.
  EXPECT_EQ(SplitTextIntoLines("ab\r\n\ncdefghij\nx\ny", &rows[0][0], 4, 6), 4);
  EXPECT_STREQ(rows[0], "ab");
  EXPECT_STREQ(rows[1], "");
  EXPECT_STREQ(rows[2], "cdefg");
  EXPECT_STREQ(rows[3], "x");
  EXPECT_EQ(SplitTextIntoLines("", &rows[0][0], 4, 6), 1);
  EXPECT_EQ(SplitTextIntoLines("a\n", &rows[0][0], 4, 6), 2);
  // A row never ends inside a character.
  EXPECT_EQ(SplitTextIntoLines("abcdą", &rows[0][0], 4, 6), 1);
  // Five bytes would fit, but the fifth is only the first half of ą, so the row stops at four.
  EXPECT_STREQ(rows[0], "abcd");
  EXPECT_EQ(rows[0][5], 0);

  char block[4][8] = {};
  std::strcpy(block[0], "A");
  std::strcpy(block[2], "B");
  // Empty rows between filled ones are kept, while the empty last row adds no separator.
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 1), "A\r\n\r\nB");
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 0), "A\n\nB");
  // The literal is in two pieces because B is a hex digit and would be read as part of the escape
  // before it.
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 2),
            "A\xFF\xFE\xFF\xFE"
            "B");
  std::memset(block, 0, sizeof block);
  EXPECT_FALSE(AnyNonEmptyItem(&block[0][0], 4, 8));
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 0), "");
  std::strcpy(block[1], "B");
  EXPECT_TRUE(AnyNonEmptyItem(&block[0][0], 4, 8));
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 0), "\nB");
  // A full row (no terminator inside its slot) is read to the slot's end.
  std::memcpy(block[1], "12345678", 8);
  EXPECT_EQ(JoinFixedLines(&block[0][0], 4, 8, 0), "\n12345678");

  // Split and join give the text back when it fits.
  const std::string text = "Linia 1\n\nLinia zażółć 3";
  // Left uninitialised, so the equality below also needs the split to empty the two rows it has no
  // text for.
  char back[5][30];
  SplitTextIntoLines(text, &back[0][0], 5, 30);
  EXPECT_EQ(JoinFixedLines(&back[0][0], 5, 30, 0), text);
}

TEST(StringLists, SplitLongLinesAndJoin) {
  const std::vector<std::string> expected = {"abcd", "ef", "", "żółw"};
  // The width counts characters: żółw is four of them in seven bytes and stays whole. Width 0 sets
  // no limit.
  EXPECT_EQ(SplitTextToStringList("abcdef\r\n\nżółw", 4), expected);
  EXPECT_EQ(SplitTextToStringList("abcdef", 0), std::vector<std::string>{"abcdef"});
  EXPECT_EQ(JoinStringList({"a", "", "b"}, 1), "a\r\n\r\nb");
  EXPECT_EQ(JoinStringList({}, 0), "");
}

TEST(AnsiTexts, Windows1250Borders) {
  EXPECT_EQ(Utf8ToAnsi("Zażółć"), "Za\xBF\xF3\xB3\xE6");
  EXPECT_EQ(AnsiToUtf8("Za\xBF\xF3\xB3\xE6"), "Zażółć");
  // The euro sign has a place in Windows-1250; the tick has none and becomes a question mark.
  EXPECT_EQ(Utf8ToAnsi("€ ✓"), "\x80 ?");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST(Utf8Texts, CharactersAndLetterClasses) {
  EXPECT_EQ(ToCodePoints("aż"), U"aż");
  EXPECT_EQ(ToCodePoints("a\xFF"), U"a\uFFFD");
  EXPECT_EQ(FromCodePoints(U"Łódź"), "Łódź");
  // One byte is not enough for ą, so the prefix is empty rather than half a character.
  EXPECT_EQ(Utf8PrefixBytes("ąb", 1), "");
  EXPECT_EQ(Utf8PrefixBytes("ąb", 2), "ą");
  EXPECT_EQ(Utf8FirstChar("Żaba"), "Ż");
  for (char32_t c : std::u32string(U"aZąĄżŹłŁéŠß")) EXPECT_TRUE(IsLetterPl(c)) << int(c);
  // × and ÷ lie among the accented letters of Latin-1 and must be left out by name; Cyrillic and
  // Greek letters do not count either.
  for (char32_t c : std::u32string(U"1_-×÷€§ Жα")) EXPECT_FALSE(IsLetterPl(c)) << int(c);
}
