/*
 * Checks code lookup in the sample lists of both layouts. For each case the fixture builds and
 * parses a sample file, Locate fills a path from the code, and the test compares both the result
 * and the codes along the path. A lookup that fails still has a meaningful path, so the path is
 * checked for every result. Load must run before Locate or Codes, because both use the fixture's
 * tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classbrowse/listfile.h"
#include "classbrowse/locate.h"
#include "classbrowse/testing/samplelists.h"

namespace classbrowse {
namespace {

class LocateTest : public ::testing::Test {
 protected:
  // Replaces the fixture's file and tree together, so a case never sees the tree of another
  // layout. It returns void because ASSERT_TRUE needs that.
  void Load(Layout layout) {
    file_ = testing::SampleListFile(layout);
    ASSERT_TRUE(ParseListFile(file_, layout, tree_));
  }
  // Turns a path into code texts, leaving out nodes[0], which depth does count: the five codes
  // down to 0101 21 00 stand for a depth of 6. A depth of 1 gives an empty list.
  std::vector<std::string> Codes(const NodePath& path) const {
    std::vector<std::string> out;
    for (int i = 1; i < path.depth; ++i) out.push_back(tree_.CodeText(path.nodes[static_cast<std::size_t>(i)]));
    return out;
  }

  // Declared before tree_, so the parsed bytes are destroyed after the tree.
  std::string file_;
  ClassTree tree_;
};

TEST_F(LocateTest, ThePathEndsAtTheCodeOrTheDeepestPlaceReached) {
  struct Case {
    Layout layout;
    const char* code;
    LocateResult result;
    std::vector<std::string> path;
  };
  // A shortened code is found at a node whose code begins with it: "01" ends at 0101 and "0101 3"
  // at 0101 30 00.
  const Case cases[] = {
      {Layout::kCn2020, "0101 21 00", kFound, {"Sekcja 1", "Dział 1", "0101", "0101 21", "0101 21 00"}},
      {Layout::kCn2020, "0101", kFound, {"Sekcja 1", "Dział 1", "0101"}},
      {Layout::kCn2020, "01", kFound, {"Sekcja 1", "Dział 1", "0101"}},
      {Layout::kCn2020, "0101 3", kFound, {"Sekcja 1", "Dział 1", "0101", "0101 30 00"}},
      // Between 0102 and 0104: inside their chapter.
      {Layout::kCn2020, "0103", kPassed, {"Sekcja 1", "Dział 1"}},
      // Between two codes of a heading: inside the heading.
      {Layout::kCn2020, "0101 25", kPassed, {"Sekcja 1", "Dział 1", "0101"}},
      // Before the first code of a chapter: the chapter.
      {Layout::kCn2020, "0001", kPassed, {"Sekcja 1", "Dział 1"}},
      // After every code.
      {Layout::kCn2020, "9999", kNotDecided, {}},
      {Layout::kCn2020, "0701 90", kFound, {"Sekcja 2", "Dział 7", "0701", "0701 90"}},
      {Layout::kPkwiu2008, "01.11.12.0", kFound, {"A", "01", "01.1", "01.11", "01.11.1", "01.11.12", "01.11.12.0"}},
      {Layout::kPkwiu2008, "05.10", kFound, {"B", "05", "05.10.10.0"}},
      {Layout::kPkwiu2008, "01.12", kPassed, {"A", "01", "01.1"}},
      {Layout::kPkwiu2008, "10.1", kFound, {"C", "10", "10.1"}},
      // Before the first code of a section: a top-level heading is not kept.
      {Layout::kPkwiu2008, "00", kPassed, {}},
  };
  for (const Case& c : cases) {
    Load(c.layout);
    // A fresh path for each lookup keeps nodes of the previous case out of the comparison.
    NodePath path;
    EXPECT_EQ(c.result, Locate(tree_, path, c.code)) << c.code;
    EXPECT_EQ(c.path, Codes(path)) << c.code;
  }
}

}  // namespace
}  // namespace classbrowse
