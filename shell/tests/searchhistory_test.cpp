/*
 * Checks that the search history keeps its 64 latest distinct texts, and that adding a known text
 * moves it to the front.
 */
#include "shell/app/searchhistory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SearchHistoryTest, KeepsSixtyFourTextsMostRecentFirstWithoutRepeats) {
  SearchHistory history;
  for (int i = 1; i <= 65; ++i) history.Add("Tekst " + std::to_string(i));
  ASSERT_EQ(64u, history.Texts().size());
  EXPECT_EQ("Tekst 65", history.Texts().front());
  EXPECT_EQ("Tekst 2", history.Texts().back());  // the first text was dropped

  history.Add("Tekst 30");
  ASSERT_EQ(64u, history.Texts().size());
  EXPECT_EQ("Tekst 30", history.Texts()[0]);
  EXPECT_EQ("Tekst 65", history.Texts()[1]);
  EXPECT_EQ(1, std::count(history.Texts().begin(), history.Texts().end(), "Tekst 30"));

  // Equal means equal: another case is another text.
  history.Add("tekst 30");
  EXPECT_EQ("tekst 30", history.Texts()[0]);
  EXPECT_EQ("Tekst 30", history.Texts()[1]);
  // "tekst 30" counts as new, so the list overflowed again and dropped "Tekst 2"; moving "Tekst
  // 30" earlier had dropped nothing.
  EXPECT_EQ("Tekst 3", history.Texts().back());
}

}  // namespace
