// The Qt-free models behind the entry controls: the digits of a numeric field,
// the mask engine, the fixed-line re-wrapping, month ranges and the working
// month.
#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/amount/numentry.h"
#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/dates/monthrange.h"
#include "base/text/fixedwrap.h"
#include "base/text/formtext.h"
#include "base/text/utf8.h"

namespace {

using KR = NumEntry::KeyResult;

// Types the keys ('<' is Backspace) and returns how many were rejected.
int TypeKeys(NumEntry& e, std::u32string_view keys) {
  // Only KR::Rejected is counted. A key that is ignored silently looks like an accepted one here,
  // so callers compare the resulting text as well.
  int rejected = 0;
  for (char32_t c : keys)
    if (e.TypeChar(c == U'<' ? U'\b' : c) == KR::Rejected) ++rejected;
  return rejected;
}

// Up to six integer digits and two decimals, with a minus allowed: the third argument, when true,
// refuses the sign.
NumEntry Field6d2() {
  NumEntry e(6, 2, false, true);
  e.Clear();  // as a field looks once it has the focus and nothing was typed
  return e;
}

TEST(NumEntryTyping, DigitLimitsLeadingZerosAndSeparators) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // The raw text has a '.' and no grouping, while the display follows the number format in force.
  // In ",555" the separator brings its own leading zero, two digits fit and the third is rejected,
  // which leaves 0.55. In "12c3" the c empties the entry, so just the 3 remains. A second minus
  // takes the first away, and a minus alone shows "-0" while the raw text is "0".
  struct Case {
    std::u32string keys;
    std::string raw;
    std::string display;
    int rejected;
  } cases[] = {
      {U"1234567", "123456", "123\u00A0456", 1},
      {U",555", "0.55", "0,55", 1},
      {U".5", "0.5", "0,5", 0},
      {U"0012", "12", "12", 0},
      {U",05", "0.05", "0,05", 0},
      {U"12c3", "3", "3", 0},
      {U"-12", "-12", "-12", 0},
      {U"-1-", "1", "1", 0},
      {U"1x2 ", "12", "12", 0},
      {U"-", "0", "-0", 0},
  };
  for (const Case& c : cases) {
    NumEntry e = Field6d2();
    EXPECT_EQ(TypeKeys(e, c.keys), c.rejected) << c.raw;
    EXPECT_EQ(e.GetRawText(), c.raw);
    EXPECT_EQ(e.GetDisplayText(), c.display) << c.raw;
  }
}

TEST(NumEntryTyping, BackspaceTakesDigitsThenSeparatorThenSign) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  NumEntry e = Field6d2();
  // The second part counts ten-thousandths and carries the sign too, so this is -12.50. It is
  // shown with both decimals, and the first Backspace therefore leaves "-12,5".
  e.SetAmount(CAmount::FromParts(-12, -5000));
  const char* steps[] = {"-12,5", "-12,", "-12", "-1", "-0", "0"};
  for (const char* expected : steps) {
    e.TypeChar(U'\b');
    EXPECT_EQ(e.GetDisplayText(), expected);
  }
  // The sign outlives the last digit as "-0"; it takes one more Backspace to remove it.
  EXPECT_FALSE(e.IsNegative());
}

TEST(NumEntryTyping, FieldWithoutSignRefusesMinusAndNegativeValues) {
  NumEntry e(6, 2, true, true);
  // A typed minus is ignored without a rejection, unlike a minus put in through ReplaceText, which
  // is rejected.
  EXPECT_EQ(e.TypeChar(U'-'), KR::Silent);
  EXPECT_FALSE(e.IsNegative());
  // A negative value is not clipped or stripped of its sign: the field becomes empty and its
  // amount reads as zero.
  e.SetAmount(CAmount::FromParts(-5, 0));
  EXPECT_TRUE(e.IsEmptyEntry());
  EXPECT_EQ(e.GetAmount(), CAmount());
  e.SetDouble(-1.5);
  EXPECT_TRUE(e.IsEmptyEntry());
}

TEST(NumEntryValues, LeavingPadsAndFocusTrims) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  NumEntry e = Field6d2();
  TypeKeys(e, U"12");
  e.PadFraction();
  EXPECT_EQ(e.GetDisplayText(), "12,00");
  // Trimming removes the separator together with the zeros, so "12,00" goes back to "12" and not
  // to "12,".
  e.TrimFraction();
  EXPECT_EQ(e.GetDisplayText(), "12");
  NumEntry z = Field6d2();
  TypeKeys(z, U"-");
  // A lone minus leaves a signed zero. The sign is dropped before the padding, which then gives
  // "0,00".
  z.DropSignOfZero();
  z.PadFraction();
  EXPECT_EQ(z.GetDisplayText(), "0,00");
}

// A price field of four decimals showing two at least: a value keeps every
// decimal it has and shows two when it has fewer; a fifth decimal typed,
// replaced in or pasted is refused and told as past the decimals, an integer
// digit past the limit is not.
TEST(NumEntryValues, AFieldShowsItsValuesDecimalsAndTellsDigitsPastThem) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // The shown decimals are a minimum and not a rounding: 12.5 is filled up to "12,50", 12.3456
  // keeps all four, and 12.340 loses its last zero because two decimals remain without it.
  const struct {
    const char* amount;
    const char* shown;
  } values[] = {{"12.5", "12,50"}, {"12.3456", "12,3456"}, {"0.0125", "0,0125"}, {"7", "7,00"}, {"12.340", "12,34"}};
  for (const auto& v : values) {
    NumEntry e(7, 4, true, true);
    e.SetShownDecimals(2);
    e.SetText(v.amount);
    EXPECT_EQ(e.GetDisplayText(), v.shown) << v.amount;
    // Trim and pad are what a field goes through on gaining and losing the focus; the pair must
    // bring back the same text.
    e.TrimFraction();
    e.PadFraction();
    EXPECT_EQ(e.GetDisplayText(), v.shown) << v.amount << " left";
  }
  NumEntry typed(7, 4, true, true);
  typed.SetShownDecimals(2);
  typed.Clear();
  TypeKeys(typed, U"12,3456");
  EXPECT_EQ(typed.GetAmount(), CAmount::FromParts(12, 3456));
  EXPECT_EQ(typed.TypeChar(U'7'), KR::Rejected);
  EXPECT_TRUE(typed.PastDecimals());
  EXPECT_EQ(typed.GetAmount(), CAmount::FromParts(12, 3456));
  std::size_t caret = 0;
  // Position 3 of "12,3456" is just after the separator, so the 9 would make a fifth decimal.
  EXPECT_EQ(typed.ReplaceText(3, 3, U"9", caret), KR::Rejected);
  EXPECT_TRUE(typed.PastDecimals());
  // Two integer digits at most, so the 3 is refused for another reason and PastDecimals must stay
  // false.
  NumEntry whole(2, 4, true, true);
  whole.Clear();
  TypeKeys(whole, U"12");
  EXPECT_EQ(whole.TypeChar(U'3'), KR::Rejected);
  EXPECT_FALSE(whole.PastDecimals());
  // The digits are counted in the text itself, so a fifth decimal is seen although an amount holds
  // four.
  EXPECT_EQ(NumEntry::FractionDigitsOf("12.34567"), 5);
  EXPECT_EQ(NumEntry::FractionDigitsOf("1234"), 0);
}

TEST(NumEntryValues, ShortValuesAreHundredthsWithTheErrorValue) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // GetShort gives hundredths, cut toward zero: 23.4599 becomes 2345. The largest value that fits
  // is 327.67, which is 32767. Past it the result is -32768, the error value, and for that reason
  // -327.68 counts as an error too, although its hundredths would fit a short.
  struct Case {
    CAmount amount;
    int expected;
  } cases[] = {
      {CAmount::FromParts(327, 6800), -32768},   {CAmount::FromParts(327, 6700), 32767},
      {CAmount::FromParts(-327, -6700), -32767}, {CAmount::FromParts(23, 4599), 2345},
      {CAmount::FromParts(-327, -6800), -32768},
  };
  for (const Case& c : cases) {
    NumEntry e(6, 4, false, true);  // four decimals, so the truncation shows
    e.SetAmount(c.amount);
    EXPECT_EQ(e.GetShort(), c.expected) << c.amount;
  }
  NumEntry e(6, 2, false, true);
  // The error value works in both directions: set here, it puts the field into the error state,
  // whose amount reads as zero. The next ordinary value ends that state.
  e.SetShort(-32768);
  EXPECT_TRUE(e.IsError());
  EXPECT_EQ(e.GetDisplayText(), "błąd");
  EXPECT_EQ(e.GetAmount(), CAmount());
  e.SetShort(2345);
  EXPECT_EQ(e.GetDisplayText(), "23,45");
}

TEST(NumEntryValues, SetDoubleRoundsToTheFieldsDecimals) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // Besides the rounding, the cases fix two properties of the raw text: it keeps the padding
  // zeros, as in "-1234.50", and a value that rounds to zero loses its sign, so -0.001 gives
  // "0.00".
  struct Case {
    int decimals;
    double value;
    std::string raw;
  } cases[] = {
      {9, 4.123456789, "4.123456789"},  // more decimals than an amount holds
      {2, 0.005, "0.01"},               // 0.005 lies just above in binary
      {2, 2.675, "2.67"},               // 2.675 lies just below
      {2, 0.05, "0.05"},
      {0, 12.5, "12"},  // ties to even
      {2, -0.001, "0.00"},
      {2, -1234.5, "-1234.50"},
  };
  for (const Case& c : cases) {
    NumEntry e(9, c.decimals, false, false);
    e.SetDouble(c.value);
    EXPECT_EQ(e.GetRawText(), c.raw) << c.value;
  }
}

TEST(NumEntryValues, NullAmountShowsErrorAndTypingStartsAgain) {
  NumEntry e(6, 2, false, true);
  e.SetAmount(CAmount::Null());
  EXPECT_EQ(e.GetDisplayText(), "błąd");
  // The first digit replaces the error text instead of being added to it, with no Clear needed.
  e.TypeChar(U'7');
  EXPECT_EQ(e.GetRawText(), "7");
}

TEST(NumEntryTyping, ReplacingAPartOfTheValueKeepsTheFieldsLimits) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // The value before, the part replaced (from..to of the edited text) and by
  // what; the value after ("" when refused) and where the caret ends.
  struct Case {
    const char* amount;
    std::size_t from;
    std::size_t to;
    std::u32string typed;
    std::string raw;
    std::size_t caret;
  } cases[] = {
      {"145.5", 0, 5, U"9", "9", 1},            // the whole value selected
      {"145.5", 1, 1, U"2", "1245.5", 2},       // in the middle
      {"145.5", 0, 0, U"0", "145.5", 0},        // no leading zeros
      {"0.5", 1, 1, U"3", "3.5", 1},            // the shown "0" gives way
      {"145.5", 3, 4, U"", "1455", 3},          // the separator deleted
      {"123456.5", 6, 7, U"", "", 0},           // ... but 7 integer digits
      {"145.55", 4, 4, U"1", "", 0},            // a third decimal
      {"145.5", 1, 1, U",", "", 0},             // a second separator
      {"145.5", 1, 1, U".", "", 0},             // '.' is the separator too
      {"1455", 2, 2, U".", "14.55", 3},
      {"-12", 0, 0, U"5", "", 0},               // nothing before the sign
      {"-12", 0, 1, U"", "12", 0},              // the sign deleted
      {"12145.5", 0, 2, U"98", "98145.5", 2},
  };
  for (const Case& c : cases) {
    NumEntry e(6, 2, false, true);
    e.SetText(c.amount);
    // Without this the edited text would be "145,50" and not "145,5", as SetText fills up the
    // decimals. The positions in the table count characters of the trimmed text: inserting 2 at
    // position 1 of "145,5" gives "1245,5" with the caret at 2.
    e.TrimFraction();
    const std::string before = e.GetRawText();
    // No case expects 99, so a caret that ReplaceText left unset would fail the comparison below.
    std::size_t caret = 99;
    const KR result = e.ReplaceText(c.from, c.to, c.typed, caret);
    if (c.raw.empty()) {
      EXPECT_EQ(result, KR::Rejected) << c.amount << " " << c.from;
      // A refused replacement must leave the whole value alone, even where part of it would have
      // fitted.
      EXPECT_EQ(e.GetRawText(), before);
      continue;
    }
    EXPECT_EQ(result, KR::Changed) << c.amount << " " << c.from;
    EXPECT_EQ(e.GetRawText(), c.raw) << c.amount << " " << c.from;
    EXPECT_EQ(caret, c.caret) << c.amount << " " << c.from;
  }
  NumEntry unsigned6d2(6, 2, true, true);
  unsigned6d2.SetText("12");
  std::size_t caret = 0;
  // Nothing was trimmed here, so the edited text still has its padded decimals.
  EXPECT_EQ(FromCodePoints(unsigned6d2.EditText()), "12,00");
  EXPECT_EQ(unsigned6d2.ReplaceText(0, 0, U"-", caret), KR::Rejected);
}

TEST(NumEntryPaste, ClipboardTextsAreNormalised) {
  ScopedNumberFormat pl(ScopedNumberFormat::Polish());
  // The result has '.' as separator and no spaces, plain or no-break. Where both a comma and a
  // point occur, as in "1,234.56", the comma is grouping and goes. Other characters stay: "12.5zł"
  // is left to SetText, which reads the number in front, and "abc" gives zero.
  struct Case {
    std::string clip;
    std::string normal;
    CAmount amount;
  } cases[] = {
      {"1 234,56", "1234.56", CAmount::FromParts(1234, 5600)},
      {"1\u00A0234,56", "1234.56", CAmount::FromParts(1234, 5600)},
      {"1,234.56", "1234.56", CAmount::FromParts(1234, 5600)},
      {"12,5 zł", "12.5zł", CAmount::FromParts(12, 5000)},
      {"abc", "abc", CAmount()},
      {"-7", "-7", CAmount::FromParts(-7, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumEntry::NormalizePastedText(c.clip), c.normal);
    NumEntry e(6, 2, false, true);
    e.SetText(NumEntry::NormalizePastedText(c.clip));
    EXPECT_EQ(e.GetAmount(), c.amount) << c.clip;
  }
}

TEST(FormTextMask, TypingSkipsLiteralsAndRefusesWrongCharacters) {
  CFormText f("99-999");
  // The dash is a literal: it takes a place on the display but is not an input and is missing from
  // GetData.
  EXPECT_EQ(f.InputCount(), 5);
  f.ClearData();
  EXPECT_EQ(f.Display(), "  -   ");
  for (char32_t c : std::u32string(U"12345"))
    EXPECT_EQ(f.TypeChar(c), CFormText::TypeResult::Typed);
  EXPECT_EQ(f.Display(), "12-345");
  // Caret positions count the literals too, so after five digits the caret stands behind the sixth
  // character.
  EXPECT_EQ(f.Caret(), 6);
  EXPECT_EQ(f.GetData(), "12345");
  EXPECT_EQ(f.TypeChar(U'6'), CFormText::TypeResult::Beep) << "past the end";
  f.SetCaret(0);
  EXPECT_EQ(f.TypeChar(U'x'), CFormText::TypeResult::Beep);
  EXPECT_EQ(f.Display(), "12-345");
  // Typing steps over the dash, so the caret is placed on it by hand. The key is then lost without
  // a beep.
  f.SetCaret(2);
  EXPECT_EQ(f.TypeChar(U'7'), CFormText::TypeResult::Dropped) << "on the dash";
}

TEST(FormTextMask, SetDataPadsAndBackspaceBlanksTheInputBeforeTheCaret) {
  CFormText f("99-999");
  f.SetData("123");
  EXPECT_EQ(f.Display(), "12-3  ");
  // GetData always has one character for each input, with blanks for the unfilled ones; longer
  // data is cut to the five inputs.
  EXPECT_EQ(f.GetData(), "123  ");
  f.SetData("1234567");
  EXPECT_EQ(f.GetData(), "12345");

  f.ClearData();
  f.TypeChar(U'1');
  f.TypeChar(U'2');
  EXPECT_EQ(f.Caret(), 3);
  // The caret is at 3, behind the dash. Backspace passes over the literal, blanks the 2 at
  // position 1 and stops there. Nothing shifts left, so later inputs keep their places.
  f.Backspace();
  EXPECT_EQ(f.Display(), "1 -   ");
  EXPECT_EQ(f.Caret(), 1);
  f.SetData("1234");
  f.SetCaret(5);
  f.Backspace();
  EXPECT_EQ(f.Display(), "12-3  ");
}

TEST(FormTextMask, LetterClassesAndUpperCase) {
  // A refused character uses up no position: with "aaa" the 1 is skipped and b lands in the second
  // place. The capital mask letters turn what is typed into upper case, Polish letters included,
  // and the small ones keep it as typed.
  struct Case {
    const char* mask;
    std::u32string typed;
    const char* shown;
  } cases[] = {
      {"aaa", U"ż1b", "żb "}, {"AAA", U"żab", "ŻAB"}, {"NN", U"ł9", "Ł9"},
      {"XX", U"-ę", "-Ę"},    {"nn", U"#a", "a "},
  };
  for (const Case& c : cases) {
    CFormText f(c.mask);
    f.ClearData();
    for (char32_t ch : c.typed) f.TypeChar(ch);
    EXPECT_EQ(f.Display(), c.shown) << c.mask;
  }
}

std::string Wrapped(const std::string& text, int lines, int width, int* caret = nullptr) {
  // The wrapping works on code points in place, so widths and the caret count characters and a
  // Polish letter is never split.
  std::u32string t = ToCodePoints(text);
  RewrapFixedLines(t, lines, width, caret);
  return FromCodePoints(t);
}

TEST(FixedWidthWrap, WordsMoveToTheNextLineAndNothingPassesTheLastOne) {
  // A break at a space replaces the space, while a word longer than the line is cut at the width.
  // A word moved down joins the line after it: "hij" and "kl" become "hij kl". On the last line
  // the text is cut at the width, even inside a word, hence "hijklmn op".
  struct Case {
    const char* text;
    int lines;
    int width;
    const char* wrapped;
  } cases[] = {
      {"abcdefg hijklmn", 2, 10, "abcdefg\nhijklmn"},
      {"abcdefghijklmno", 2, 10, "abcdefghij\nklmno"},
      {"abcdefg hijklmn opqrst", 2, 10, "abcdefg\nhijklmn op"},
      {"line one\nline two\nline three", 2, 10, "line one\nline two"},
      {"abcdefg hij\nkl", 3, 10, "abcdefg\nhij kl"},
      {"short", 2, 10, "short"},
      {"abcdefghij klm", 3, 10, "abcdefghij\nklm"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.lines, c.width), c.wrapped) << c.text;
}

TEST(FixedWidthWrap, CaretStaysWithItsCharacter) {
  // The long word has no space to give up, so the added line break pushes the end from 15 to 16.
  // In the second case the break takes the place of the space, and 11 still points at 'k'.
  int caret = 15;  // at the end
  EXPECT_EQ(Wrapped("abcdefghijklmno", 3, 10, &caret), "abcdefghij\nklmno");
  EXPECT_EQ(caret, 16);
  caret = 11;  // before 'k'
  EXPECT_EQ(Wrapped("abcdefg hijk", 3, 10, &caret), "abcdefg\nhijk");
  EXPECT_EQ(caret, 11);
}

TEST(MonthRanges, OpenEndsContainsAndOverlaps) {
  CMonthRange all;
  // An empty month leaves that end open, which is stored as the earliest or latest month of the
  // range.
  all.Set(CMonth(), CMonth());
  EXPECT_EQ(all.From(), CMonth(1800, 1));
  EXPECT_EQ(all.To(), CMonth(2050, 12));
  EXPECT_FALSE(all.IsSingle());

  const CMonthRange marMay(CMonth(2024, 3), CMonth(2024, 5));
  // Both ends belong to a range, so sharing only May is an overlap, while a range starting in June
  // merely adjoins.
  EXPECT_TRUE(marMay.Overlaps(CMonthRange(CMonth(2024, 5), CMonth(2024, 6))));
  EXPECT_FALSE(marMay.Overlaps(CMonthRange(CMonth(2024, 6), CMonth(2024, 7))));
  EXPECT_TRUE(marMay.Contains(CMonth(2024, 3)));
  EXPECT_TRUE(marMay.Contains(CMonth(2024, 5)));
  EXPECT_FALSE(marMay.Contains(CMonth(2024, 6)));
  EXPECT_TRUE(CMonthRange(CMonth(2024, 3), CMonth(2024, 3)).IsSingle());
  EXPECT_TRUE(AllMonthsRange().Contains(CMonth(1900, 6)));
}

TEST(WorkMonth, StartsAtTheCurrentMonthAndTellsTheMainWindow) {
  // The setter hands back the source it replaces, which is put back at the end so that later tests
  // see the real one.
  TodaySource saved = SetTodaySource([] { return CDate(2024, 5, 17); });
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  EXPECT_GT(year, 0);
  SetWorkMonth(2023, 9);
  GetWorkMonth(&year, &month);
  EXPECT_EQ(year, 2023);
  EXPECT_EQ(month, 9);
  std::vector<bool> syncs;
  // The callback holds a reference to the local syncs, so it has to be replaced before this test
  // returns.
  WorkMonthSync previous = SetWorkMonthSync([&](bool refresh) { syncs.push_back(refresh); });
  SyncMonthCombos(true);
  EXPECT_EQ(syncs, std::vector<bool>{true});
  SetWorkMonthSync(previous);
  SetTodaySource(saved);
}

}  // namespace
