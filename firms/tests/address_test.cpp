#include "firms/address.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressTexts, JoinersLeaveOutEmptyPartsWithTheirSeparators) {
  struct Join {
    const char* a;
    const char* b;
    const char* comma;
    const char* prefixed;
  } joins[] = {
      {"90-001", "Łódź", "90-001, Łódź", "90-001 Łódź"},
      {"", "Łódź", "Łódź", "Łódź"},
      {"90-001", "", "90-001", ""},
      {"", "", "", ""},
  };
  for (const Join& j : joins) {
    EXPECT_EQ(JoinCommaSeparated(j.a, j.b), j.comma);
    EXPECT_EQ(JoinPrefixedValue(j.a, j.b), j.prefixed);
  }
}

TEST(AddressTexts, StreetLineAddsTheFlatWheneverOneIsGiven) {
  struct Case {
    const char* street;
    const char* house;
    const char* flat;
    const char* line;
  } cases[] = {
      {"Długa", "5", "3", "Długa 5 m.3"},
      {"Długa", "5", "", "Długa 5"},
      {"Długa", "", "3", "Długa m.3"},
      {"", "5", "3", "5 m.3"},
      {"", "", "3", " m.3"},
      {"", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatStreetLine(c.street, c.house, c.flat), c.line) << c.line;
}

TEST(AddressTexts, PostalCodeFromTheDigitsTyped) {
  struct Case {
    const char* typed;
    const char* code;
  } cases[] = {
      {"90001", "90-001"},
      {"90-001", "90-001"},
      {" 9 0 0 0 1 2 3", "90-001"},
      {"1", "1"},
      {"12", "12-"},
      {"123", "12-3"},
      {"ab-cd", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPostalCode(c.typed), c.code) << c.typed;
}

}  // namespace
