/*
 * Checks the search in descriptions over parsed sample lists: which nodes match, in what order,
 * with which paths, and what happens past thirty matches. Each test builds list bytes, parses them
 * into a tree and searches that tree. Results are compared by the code of the last node in each
 * path, which is the match itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classbrowse/convert.h"
#include "classbrowse/listfile.h"
#include "classbrowse/search.h"
#include "classbrowse/testing/samplelists.h"

namespace classbrowse {
namespace {

// Keeps the order of the results, so comparing the lists checks the order too. Each path must hold
// at least one node, as back() needs one.
std::vector<std::string> LastCodes(const ClassTree& tree, const SearchResult& r) {
  std::vector<std::string> out;
  for (const auto& path : r.paths) out.push_back(tree.CodeText(path.back()));
  return out;
}

TEST(SearchTest, MatchesComeDepthFirstWithTheirPathsInCapitalsOfPolishLetters) {
  const std::string file = testing::SampleListFile(Layout::kCn2020);
  ClassTree tree;
  ASSERT_TRUE(ParseListFile(file, Layout::kCn2020, tree));
  struct Case {
    const char* text;
    std::vector<std::string> codes;
  };
  // The two spellings of the first word must find the same node. "żywe" shows that a matching
  // parent does not hide its matching children and comes before them. A letter outside the Polish
  // alphabet simply finds nothing.
  const Case cases[] = {
      {"żółw", {"0106 20 00"}},
      {"ŻÓŁW", {"0106 20 00"}},
      {"HODOWLANE CZYSTEJ", {"0101 21 00", "0102 21", "0104 10 10"}},
      {"żywe", {"Sekcja 1", "Dział 1", "0101", "0102", "0104", "0106", "0301", "Dział 6"}},
      {"kaczka", {}},
      {"Ж", {}},
  };
  for (const Case& c : cases) {
    const SearchResult r = FindInDescriptions(tree, c.text);
    EXPECT_FALSE(r.overflow) << c.text;
    EXPECT_EQ(c.codes, LastCodes(tree, r)) << c.text;
  }
  const SearchResult r = FindInDescriptions(tree, "ŻÓŁW");
  // An assertion that ends the test, because paths[0] is read next.
  ASSERT_EQ(1u, r.paths.size());
  std::vector<std::string> path;
  for (Node n : r.paths[0]) path.push_back(tree.CodeText(n));
  EXPECT_EQ((std::vector<std::string>{"Sekcja 1", "Dział 1", "0106", "0106 20 00"}), path);
}

TEST(SearchTest, MoreThanThirtyMatchesKeepTheFirstThirtyAndOverflow) {
  // Exactly at the limit, one past it, and well past it.
  for (int count : {30, 31, 45}) {
    const ConvertResult list = ConvertList(Layout::kCn2020, testing::ManyMatchesListText(count, "żółta"), false);
    ASSERT_TRUE(list.ok) << list.error;
    ClassTree tree;
    ASSERT_TRUE(ParseListFile(list.file, Layout::kCn2020, tree));
    const SearchResult r = FindInDescriptions(tree, "ŻÓŁTA");
    // Thirty matches alone are no overflow; it takes a thirty-first.
    EXPECT_EQ(count > 30, r.overflow) << count;
    ASSERT_EQ(30u, r.paths.size()) << count;
    EXPECT_EQ("0101 10", tree.CodeText(r.paths.front().back()));
    // The codes 0101 10 to 0101 39 are thirty in number, so the first matches are kept and the
    // later ones dropped.
    EXPECT_EQ("0101 39", tree.CodeText(r.paths.back().back()));
  }
}

}  // namespace
}  // namespace classbrowse
