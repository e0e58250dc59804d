// The converter: the exact bytes of small lists, its refusals and the figures
// of a full list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "classbrowse/convert.h"
#include "classbrowse/listfile.h"
#include "classbrowse/testing/samplelists.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

namespace classbrowse {
namespace {

// The bytes are taken as unsigned char so that one such as 0xbf prints as bf; a negative char
// would widen to ffffffbf and be cut to ff. The buffer holds two digits and the closing zero.
std::string Hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// The sizes follow from the list: TREE is one count byte and four records of 13 bytes, 1 + 52 =
// 53, and DESCR is 10 + 6 + 10 = 26 bytes with the closing zeros. Zwierzęta is stored once, at 0,
// although two nodes use it, which puts Konie at 10 and Hodowlane at 16. Each record holds four
// code bytes, the number of children, the offset of the first child and the offset of the
// description.
TEST(ConvertTest, ASmallCnListGivesTheseBytes) {
  const ConvertResult r = ConvertList(Layout::kCn2020,
                                      "Sekcja 1\tZwierzęta\n"
                                      "Dział 1\tZwierzęta\n"
                                      "0101\tKonie\n"
                                      "0101 21 00\tHodowlane\n",
                                      false);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string expected =
      // header: magic, version 1, layout 1, TREE 53 bytes, DESCR 26 bytes
      "4b434c5301010000" "35000000" "1a000000"
      // TREE: one top-level node, then children before parents, the top level last
      "01"
      "01011500" "00" "00000000" "10000000"  // @1  0101 21 00, no children, "Hodowlane"
      "0101ffff" "01" "01000000" "0a000000"  // @14 0101, its child at 1, "Konie"
      "01ffffff" "01" "0e000000" "00000000"  // @27 Dział 1, child at 14, shares "Zwierzęta"
      "ff01ffff" "01" "1b000000" "00000000"  // @40 Sekcja 1, child at 27
      // DESCR in Windows-1250, each text once
      "5a776965727aea746100" "4b6f6e696500" "486f646f776c616e6500";
  EXPECT_EQ(expected, Hex(r.file));
  EXPECT_EQ(1, r.figures.topLevel);
  EXPECT_EQ(4, r.figures.records);
  EXPECT_EQ(4, r.figures.levels);
}

// Here a record is three code bytes, the number of children, a description offset of four bytes
// and then a child offset of just two, the reverse order of the CN record. TREE is 1 + 3 * 10 = 31
// bytes. The code 01.1 is 10000011 = 0x98968b, stored with its low byte first as 8b 96 98.
TEST(ConvertTest, ASmallPkwiuListGivesTheseBytes) {
  const ConvertResult r = ConvertList(Layout::kPkwiu2008, "A\tRolnictwo\n01\tUprawy\n01.1\tZboża\n", false);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string expected =
      "4b434c5301020000" "1f000000" "17000000"
      "01"
      "8b9698" "00" "11000000" "0000"  // @1  01.1 = 10 000 011, "Zboża"
      "819698" "01" "0a000000" "0100"  // @11 01 = 10 000 001, child at 1, "Uprawy"
      "00ffff" "01" "00000000" "0b00"  // @21 A = 0xFFFF00, child at 11
      "526f6c6e696374776f00" "55707261777900" "5a626fbf6100";
  EXPECT_EQ(expected, Hex(r.file));
}

TEST(ConvertTest, RefusesWhatTheLayoutsCannotHold) {
  std::string manyChildren = "0101\tNagłówek\n";
  for (int i = 0; i < 256; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "0101 %02d %02d\tx\n", i / 100, i % 100);
    manyChildren += line;
  }
  std::string pastSixteenBits = "A\tSekcja\n";
  // Builds 1 + 90 * 81 = 7291 records, which at 10 bytes each take 72910 bytes, more than a child
  // offset of 16 bits can reach. Each node stays well under 255 children (90 below A, 80 below
  // each division), so that limit does not refuse the list first.
  for (int d = 10; d < 100; ++d) {
    pastSixteenBits += std::to_string(d) + "\tDział\n";
    for (int i = 0; i < 80; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "%d.%02d.%d\tx\n", d, i / 10, i % 10);
      pastSixteenBits += line;
    }
  }
  struct Case {
    Layout layout;
    std::string text;
    const char* error;
    bool full = false;
  };
  const Case cases[] = {
      {Layout::kCn2020, "", "the list is empty"},
      {Layout::kCn2020, "0101 Konie\n", "line 1: no TAB"},
      {Layout::kCn2020, "0101 2\tx\n", "line 1: the code \"0101 2\" does not read back"},
      {Layout::kCn2020, "Sekcja 01\tx\n", "line 1: the code \"Sekcja 01\" does not read back"},
      {Layout::kCn2020, "010121\tx\n", "line 1: the code \"010121\" does not read back"},
      {Layout::kPkwiu2008, "001\tx\n", "line 1: the code \"001\" does not read back"},
      {Layout::kPkwiu2008, "01.11.11.00\tx\n", "line 1: the code \"01.11.11.00\" is longer than 10"},
      {Layout::kCn2020, "0102\ta\n0101\tb\n", "line 2: \"0101\" does not come after \"0102\""},
      {Layout::kCn2020, "Dział 2\ta\n\nDział 1\tb\n", "line 3: \"Dział 1\" does not come after \"Dział 2\""},
      {Layout::kCn2020, "0101\tЖ\n", "line 1: the description holds a control character"},
      {Layout::kCn2020, manyChildren, "line 257: \"0101 02 55\" would be the 256th child"},
      {Layout::kPkwiu2008, "A\ta\n1\tb\n11\tc\n11.1\td\n11.11\te\n11.11.1\tf\n11.11.11\tg\n11.11.11.1\th\n",
       "line 8: \"11.11.11.1\" lies deeper than seven levels"},
      {Layout::kPkwiu2008, pastSixteenBits, "the children of \""},
      {Layout::kCn2020, testing::SampleListText(Layout::kCn2020),
       "a full list has 21 top-level nodes and 5 levels, this one 2 and 5", true},
  };
  for (const Case& c : cases) {
    const ConvertResult r = ConvertList(c.layout, c.text, c.full);
    EXPECT_FALSE(r.ok) << c.error;
    EXPECT_TRUE(r.file.empty()) << c.error;
    // The expected text has to stand at the very start of the message, but more may follow it, so
    // a case can leave out details such as which node's children lie too far.
    EXPECT_EQ(0u, r.error.find(c.error)) << r.error;
  }
}

TEST(ConvertTest, SampleListsOfEveryCodeShapeConvertAndReadBack) {
  for (Layout layout : {Layout::kCn2020, Layout::kPkwiu2008}) {
    const ConvertResult r = ConvertList(layout, testing::SampleListText(layout), false);
    ASSERT_TRUE(r.ok) << r.error;
    // The deepest CN line is reached through Sekcja 1, Dział 1, 0101, 0101 21 and 0101 21 00; the
    // PKWiU one through A, 01, 01.1, 01.11, 01.11.1, 01.11.11 and 01.11.11.0.
    EXPECT_EQ(layout == Layout::kCn2020 ? 5 : 7, r.figures.levels);
    ClassTree tree;
    ASSERT_TRUE(ParseListFile(r.file, layout, tree));
    EXPECT_EQ(static_cast<std::size_t>(r.figures.records), tree.RecordCount());
    // Every line of the list is a node whose code and description read back.
    const std::string text = testing::SampleListText(layout);
    // Relies on every sample line ending in a newline: the last one moves start to text.size() and
    // ends the loop. Without it, find would give npos and end + 1 would wrap to 0, starting over
    // for ever.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      const std::string code = line.substr(0, line.find('\t'));
      const Node node = testing::FindCode(tree, code);
      ASSERT_NE(0u, node) << code;
      EXPECT_EQ(line.substr(line.find('\t') + 1), tree.Description(node)) << code;
    }
  }
}

// Runs the built tool twice on the same sample. As a full list it is refused, since it has 3
// top-level nodes instead of 21, and no output file may be left behind; the figures must be
// printed all the same. With --partial it has to succeed.
TEST(ConvertTest, TheToolPrintsItsFiguresBesideThePublishedOnesAndWritesTheFile) {
  kalder::testing::TempDir dir;
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("lista.txt"), testing::SampleListText(Layout::kPkwiu2008)));
  const std::string tool = KALDER_BINARY_DIR "/tools/makeclasslist";
  int status = -1;
  const std::string full =
      kalder::testing::RunCommand(tool + " pkwiu2008 " + dir.file("lista.txt") + " " + dir.file("full.lst") + " 2>&1", &status);
  EXPECT_NE(0, status);
  EXPECT_NE(std::string::npos, full.find("top-level nodes 3 (published 21), records 18 (published 4417), "
                                         "levels 7 (published 7)"))
      << full;
  EXPECT_NE(std::string::npos, full.find("a full list has 21 top-level nodes")) << full;
  EXPECT_FALSE(std::filesystem::exists(dir.file("full.lst")));

  const std::string partial = kalder::testing::RunCommand(
      tool + " --partial pkwiu2008 " + dir.file("lista.txt") + " " + dir.file("pkwiu2008.lst") + " 2>&1", &status);
  EXPECT_EQ(0, status) << partial;
  // The expected bytes come from ConvertList called in this process, so the tool must write the
  // converter's result unchanged.
  EXPECT_EQ(testing::SampleListFile(Layout::kPkwiu2008), kalder::testing::ReadFile(dir.file("pkwiu2008.lst")));
}

}  // namespace
}  // namespace classbrowse
