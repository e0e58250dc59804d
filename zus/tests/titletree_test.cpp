/*
 * Parses lists of insurance title codes into a tree and checks nesting, lookup and the choice of
 * list by year. ParseTitleList works on bytes given in the test, and ReadTitleList finds its file
 * through KALDER_PROGRAM_DIR, so that variable is set before it is called. Shape turns a tree into
 * one line of text for comparison.
 */
#include "zus/titles/titletree.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/tempdir.h"

namespace {

// The tree as text: each node "code" with its children in brackets.
std::string Shape(const TitleNode& node) {
  // The node passed in is not printed itself, so the root adds nothing. Siblings are parted by a
  // blank: 05 holding 0510 and 0511 gives "05[0510 0511]".
  std::string out;
  for (const auto& child : node.children) {
    if (!out.empty()) out.push_back(' ');
    out.append(child->code);
    if (child->children.empty()) continue;
    out.push_back('[');
    out.append(Shape(*child));
    out.push_back(']');
  }
  return out;
}

TEST(TitleTree, NestsInTreeOrderAndSkipsWhatItCannotPlace) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* shape;
  } cases[] = {
      {"tree order", "01\tPracownicy\r\n0110\tPracownik\r\n05\tDziałalność\r\n051\tOgólne\r\n0510\tOsoba\r\n",
       "01[0110] 05[051[0510]]"},
      {"a repeated code once", "05\ta\n0510\tb\n0510\tc\n", "05[0510]"},
      {"an open group's code again", "0\ta\n05\tb\n051\tc\n0510\td\n05\te\n0511\tf\n", "0[05[051[0510 0511]]]"},
      {"out of order goes back up", "0510\ta\n01\tb\n0110\tc\n05\td\n", "0510 01[0110] 05"},
      {"without a tab, code or text", "0110 Pracownik\n\tbez kodu\n0411\t\n\n0110\tPracownik", "0110"},
      {"longer codes count by four characters", "05\ta\n051099\tb\n0510\tc\n", "05[0510]"},
  };
  // A group must come before its members: 0510 read ahead of 05 stays at the top. 051099 counts as
  // 0510, so a later 0510 is a repeat.
  for (const Case& c : cases) {
    const auto root = ParseTitleList(c.bytes);
    EXPECT_EQ(Shape(*root), c.shape) << c.what;
  }
  // Texts are Windows-1250.
  const auto root = ParseTitleList("0510\tOsoba prowadz\xB9" "ca dzia\xB3" "alno\x9C\xE6\r\n");
  // The literal above is split after \xB9 and \xB3 because the letters that follow are hex digits
  // and would be read as part of the escape.
  ASSERT_EQ(root->children.size(), 1u);
  EXPECT_EQ(root->children[0]->Label(), "0510 - Osoba prowadząca działalność");
  // Six characters find the four-character node, while a code not in the tree gives null, not its
  // nearest group.
  EXPECT_EQ(FindTitle(*root, "051000"), root->children[0].get());
  EXPECT_EQ(FindTitle(*root, "0511"), nullptr);
}

TEST(TitleTree, TheYearChoosesTheShippedList) {
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  // The change falls between 2021 and 2022, and year 0 gets the newer list. Code 0514 tells the
  // two apart by content.
  const struct {
    int year;
    const char* file;
    bool holidays;
  } cases[] = {{2021, "podmiot3", false}, {2022, "podmiot22", true}, {0, "podmiot22", true}, {1999, "podmiot3", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TitleFileName(c.year), c.file);
    std::string path;
    const auto root = ReadTitleList(c.year, path);
    ASSERT_NE(root, nullptr) << path;
    ASSERT_NE(FindTitle(*root, "0510"), nullptr) << c.year;
    EXPECT_EQ(FindTitle(*root, "0514") != nullptr, c.holidays) << c.year;
  }
  kalder::testing::TempDir empty;
  kalder::testing::ScopedEnv nowhere{"KALDER_PROGRAM_DIR", empty.path()};
  std::string path;
  EXPECT_EQ(ReadTitleList(2024, path), nullptr);
  // The path is filled in even when reading fails, so the caller can name the file.
  EXPECT_NE(path.find("podmiot22.tsv"), std::string::npos);
}

}  // namespace
