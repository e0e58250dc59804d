#include "platform/win/collate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace platform::win {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Texts in ascending order, with case (every neighbour strictly below the next).
const std::vector<std::string> kAscending = {
    "",  " a", "#", "-", "€", "\xB3", "0", "10",   "9",    "a",     "A", "aa", "aB",  "Ab",
    "á", "ä",  "Ä", "ą", "Ą", "ąb",   "b", "c",    "cz",   "č",     "ć", "Ć",  "ćma", "d",
    "e", "é",  "ę", "f", "k", "l",    "ľ", "ł",    "Ł",    "łza",   "m", "n",  "ň",   "ń",
    "o", "ö",  "ó", "Ó", "p", "r",    "s", "ß",    "š",    "ś",     "Ś", "t",  "u",   "ü",
    "v", "z",  "ž", "ź", "Ź", "ż",    "Ż", "żaba", "Żaba", "żabka",
};

TEST(ComparePolish, FollowsThePolishAlphabetWithCase) {
  for (std::size_t i = 0; i < kAscending.size(); ++i) {
    for (std::size_t j = 0; j < kAscending.size(); ++j) {
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(ComparePolish(kAscending[i], kAscending[j], false), expected)
          << "'" << kAscending[i] << "' vs '" << kAscending[j] << "'";
      EXPECT_EQ(
          Sign(PolishSortKey(kAscending[i], false).compare(PolishSortKey(kAscending[j], false))),
          expected)
          << "'" << kAscending[i] << "' vs '" << kAscending[j] << "'";
    }
  }
}

TEST(ComparePolish, WithoutCaseUpperAndLowerAreEqualButAccentsAreNot) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", 0},
      {"Łódź", "łÓDŹ", 0},
      {"Kowalski", "kowalski", 0},
      {"ПРИВЕТ", "привет", 0},
      {"a", "á", -1},
      {"l", "ł", -1},
      {"Łukasz", "lukasz", 1},
      {"Zenon", "ćma", 1},
      {"abc", "ABCD", -1},
      {"Ab", "aa", 1},
      {"firma 10", "FIRMA 9", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComparePolish(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(PolishSortKey(c.a).compare(PolishSortKey(c.b))), c.expected)
        << c.a << " vs " << c.b;
    EXPECT_EQ(EqualsNoCasePl(c.a, c.b), c.expected == 0);
  }
}

TEST(ComparePolish, SortKeyOrderMatchesComparisonOnRandomTexts) {
  const std::vector<std::string> pieces = {"a",    "A",    "ą", "Ą", "z", "ż", "Ż",
                                           "ź",    "ó",    "O", "1", "0", " ", "-",
                                           "\xB3", "\xC5", "é", "Ж", "ж", "€", "ł"};
  std::mt19937 rng(20240307);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 5);
  const auto randomText = [&] {
    std::string s;
    for (std::size_t n = length(rng); n > 0; --n) s += pieces[piece(rng)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string a = randomText(), b = randomText();
    for (const bool ignoreCase : {true, false}) {
      const int cmp = ComparePolish(a, b, ignoreCase);
      ASSERT_EQ(cmp, -ComparePolish(b, a, ignoreCase)) << a << " vs " << b;
      ASSERT_EQ(Sign(PolishSortKey(a, ignoreCase).compare(PolishSortKey(b, ignoreCase))), cmp)
          << a << " vs " << b << " ignoreCase " << ignoreCase;
      if (!ignoreCase) {
        ASSERT_EQ(cmp == 0, a == b) << a << " vs " << b;
      }
    }
  }
}

TEST(PolishCase, MapsPolishAndOtherLettersAndLeavesTheRest) {
  EXPECT_EQ(ToUpperPl("zażółć gęślą jaźń 12,50 zł"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ 12,50 ZŁ");
  EXPECT_EQ(ToLowerPl("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
  EXPECT_EQ(ToUpperPl("straße ÿ ǆ"), "STRAßE Ÿ ǆ");
  EXPECT_EQ(ToLowerPl("ČESKÝ ÖSTERREICH ПРИВЕТ"), "český österreich привет");
  EXPECT_EQ(ToUpperPl("a\xB3z"), "A\xB3Z");  // a stray byte is kept
}

}  // namespace
}  // namespace platform::win
