#include <gtest/gtest.h>

#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "platform/win/shell.h"
#include "shell/app/apphelpers.h"
#include "shell/tests/shelltest.h"

namespace {

TEST(FormatPeriodTest, WholeMonthsAreNamedByTheirSpan) {
  struct Case {
    PackedDate from, to;
    const char* text;
  };
  const Case cases[] = {
      {MakePackedDate(2024, 1, 1), MakePackedDate(2024, 12, 31), "2024"},
      {MakePackedDate(2024, 4, 1), MakePackedDate(2024, 6, 30), "2 kw. 2024"},
      {MakePackedDate(2024, 1, 1), MakePackedDate(2024, 6, 30), "I poł. 2024"},
      {MakePackedDate(2024, 7, 1), MakePackedDate(2024, 12, 31), "II poł. 2024"},
      {MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), "MAR.2024"},
      {MakePackedDate(2024, 10, 1), MakePackedDate(2024, 10, 31), "PAŹ.2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, FormatPeriod(c.from, c.to));
  EXPECT_EQ(CMonth(2024, 2).Format() + ".." + CMonth(2024, 4).Format(),
            FormatPeriod(MakePackedDate(2024, 2, 1), MakePackedDate(2024, 4, 30)));
  EXPECT_EQ(CMonth(2024, 11).Format() + ".." + CMonth(2025, 1).Format(),
            FormatPeriod(MakePackedDate(2024, 11, 1), MakePackedDate(2025, 1, 31)));
  EXPECT_EQ(FormatPackedDate(MakePackedDate(2024, 1, 15)) + ".." +
                FormatPackedDate(MakePackedDate(2024, 1, 31)),
            FormatPeriod(MakePackedDate(2024, 1, 15), MakePackedDate(2024, 1, 31)));
}

TEST(FormatPeriodTest, MonthRangeOfAYear) {
  EXPECT_EQ("STY.-MAR.2024", FormatMonthRangeYear(2024, 1, 3));
  EXPECT_EQ("MAJ.2024", FormatMonthRangeYear(2024, 5, 5));
  EXPECT_EQ("PAŹ.-GRU.2023", FormatMonthRangeYear(2023, 10, 12));
}

TEST(OpenUrlTest, OnlyAMissingProgramIsTold) {
  ScopedMsgBoxAnswers answers;
  std::intptr_t answer = platform::win::kShellNoAssociation;
  auto previous =
      platform::win::SetShellHandler([&](const std::string&, const std::string&, const std::string&,
                                         const std::string&) { return answer; });
  OpenUrl("https://example.invalid/");
  ASSERT_EQ(1u, answers.asked().size());
  EXPECT_EQ("Brak przeglądarki internetowej", answers.lastText());
  answer = platform::win::kShellFileNotFound;
  OpenUrl("https://example.invalid/");
  EXPECT_EQ(1u, answers.asked().size());
  platform::win::SetShellHandler(previous);
}

TEST(ClassificationBrowserTest, AMissingLibraryIsToldAndChoosesNothing) {
  ScopedMsgBoxAnswers answers;
  std::string code = "01.11";
  EXPECT_FALSE(BrowseClassification("libkalder-no-such-browser.so", "Nie znaleziono PKWiU 2015",
                                    nullptr, code));
  EXPECT_EQ("Nie znaleziono PKWiU 2015", answers.lastText());
  EXPECT_EQ("01.11", code);
}

}  // namespace
