#include <gtest/gtest.h>

#include "ledger/suffix/suffixdate.h"

namespace {

TEST(UpdateSuffixDate, RewritesTheMonthAndYearGroupsOnly) {
  struct Case {
    const char* suffix;
    PackedDate from;
    PackedDate to;
    const char* expected;
  };
  const Case cases[] = {
      {"/01/2024", MakePackedDate(2024, 1, 15), MakePackedDate(2024, 2, 3), "/02/2024"},
      {"/12/2024", MakePackedDate(2024, 12, 31), MakePackedDate(2025, 1, 2), "/01/2025"},
      {"/12/24", MakePackedDate(2024, 12, 31), MakePackedDate(2025, 1, 2), "/01/25"},
      {"/2024", MakePackedDate(2024, 12, 31), MakePackedDate(2025, 1, 2), "/2025"},
      // A one-digit month stays one digit while it can; ten needs two.
      {"/9/FV", MakePackedDate(2024, 9, 1), MakePackedDate(2024, 10, 1), "/10/FV"},
      {"/3/FV", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 4, 1), "/4/FV"},
      // Only the first group equal to the month is the month; the second 12
      // is the year's two digits.
      {"/12/12", MakePackedDate(2012, 12, 5), MakePackedDate(2013, 1, 5), "/01/13"},
      // Other groups and texts are copied.
      {"/A7/345/x", MakePackedDate(2024, 5, 1), MakePackedDate(2024, 6, 1), "/A7/345/x"},
      {"", MakePackedDate(2024, 5, 1), MakePackedDate(2024, 6, 1), ""},
      // Either date missing: unchanged.
      {"/01/2024", 0, MakePackedDate(2024, 2, 3), "/01/2024"},
      {"/01/2024", MakePackedDate(2024, 1, 15), 0, "/01/2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    EXPECT_EQ(UpdateSuffixDate(c.suffix, c.from, c.to), c.expected);
  }
}

}  // namespace
