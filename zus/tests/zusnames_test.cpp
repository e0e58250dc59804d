#include <gtest/gtest.h>

#include "zus/names/zusnames.h"

namespace {

TEST(ZusShortName, UpperCasesAndShortensLongNamesAtTheirLegalFormOrLastBlank) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Kowalski i syn", "KOWALSKI I SYN"},
      // 31 characters: only upper-cased, the trailing comma stays.
      {"Ślusarstwo Łódź, Żółkiewskiego,", "ŚLUSARSTWO ŁÓDŹ, ŻÓŁKIEWSKIEGO,"},
      // Cut right after the mark, which is enough.
      {"Zakład Usług Ślusarskich s.c. Jan i Adam Kowalscy", "ZAKŁAD USŁUG ŚLUSARSKICH S.C."},
      // After the mark still too long: cut to 31 and back to the last blank.
      {"Kowalski, Nowak i Wspólnicy sp. j. Handel Hurtowy", "KOWALSKI, NOWAK I WSPÓLNICY"},
      // A mark at the first character does not count.
      {"S.C. Przedsiębiorstwo Handlowe Kowalski", "S.C. PRZEDSIĘBIORSTWO HANDLOWE"},
      // No blank to go back to: 31 characters.
      {"Abcdefghijabcdefghijabcdefghijabcde", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJA"},
      // Semicolons and blanks left at the end go.
      {"Handel Obwoźny; Kowalski; Nowak; Wiśniewski", "HANDEL OBWOŹNY; KOWALSKI"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeZusShortName(c.name), c.expected) << c.name;
}

TEST(ZusPersonName, ShortensTheFirstNameToItsInitialThenDropsIt) {
  struct Case {
    const char* first;
    const char* surname;
    const char* expected;
  } cases[] = {
      {"Jan", "Kowalski", "JAN KOWALSKI"},
      {"", "", " "},
      // 31 characters with the blank stay whole; 32 take the initial.
      {"Małgorzata", "Brzęczyszczykiewicka", "MAŁGORZATA BRZĘCZYSZCZYKIEWICKA"},
      {"Łucja", "Żurek-Brzęczyszczykiewicka", "Ł. ŻUREK-BRZĘCZYSZCZYKIEWICKA"},
      // A surname of 32 characters is used alone, as is one of 31 without a first name.
      {"Jan", "Abcdefghijabcdefghijabcdefghijab", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB"},
      {"", "Abcdefghijabcdefghijabcdefghija", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJA"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeZusPersonName(c.first, c.surname), c.expected) << c.first << " " << c.surname;
}

}  // namespace
