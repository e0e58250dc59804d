// List files are outside input: a damaged one is refused before anything
// reads outside its bytes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "classbrowse/convert.h"
#include "classbrowse/listfile.h"
#include "classbrowse/testing/samplelists.h"
#include "platform/testing/tempdir.h"

namespace classbrowse {
namespace {

using testing::GuardedBytes;

// The small CN list whose bytes the converter's test spells out: Sekcja 1 at
// 40, Dział 1 at 27, 0101 at 14, 0101 21 00 at 1 (offsets in TREE).
std::string SmallCnFile() {
  // The last argument is the one makeclasslist passes as full; false lets this four-line list
  // convert without having the published figures.
  return ConvertList(Layout::kCn2020, "Sekcja 1\tZwierzęta\nDział 1\tZwierzęta\n0101\tKonie\n0101 21 00\tHodowlane\n",
                     false)
      .file;
}

// Overwrites bytes of the tree, low byte first, with treeOffset counted from the end of the
// header. Put(f, 14 + 9, 26, 4) writes 26, 0, 0, 0 as the description offset of 0101. At most 4
// bytes make sense, since value has 32 bits.
void Put(std::string& file, std::size_t treeOffset, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    file[kListHeaderSize + treeOffset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A CN record: 4 level codes, count, first child, description.
std::string Record(int k1, int count, std::uint32_t first) {
  // Within the 13 bytes the count is at 4, the first child at 5 and the description offset at 9;
  // the edits below add these numbers to a record's offset.
  std::string r = {static_cast<char>(k1), 1, static_cast<char>(255), static_cast<char>(255), static_cast<char>(count)};
  for (int i = 0; i < 4; ++i) r += static_cast<char>(first >> (8 * i) & 0xFF);
  return r + std::string(4, '\0');
}

// A CN tree of one chain of nodes, levels deep.
std::string Chain(int levels) {
  // The first byte of a tree is its number of top-level nodes. Children come before their parents,
  // so the last record appended is the single top-level node.
  std::string tree(1, '\1');
  // Record i starts at 1 + 13 * i and points to the record before it: record 2, at 27, has its
  // child at 14. Record 0 is the leaf, with no children.
  for (int i = 0; i < levels; ++i)
    tree += Record(i + 1, i == 0 ? 0 : 1, i == 0 ? 0 : static_cast<std::uint32_t>(1 + 13 * (i - 1)));
  // The description offset in each record is 0, so the whole chain shares the text "x". The length
  // 2 keeps its closing zero in the string.
  return MakeListFile(Layout::kCn2020, tree, std::string("x\0", 2));
}

TEST(ListFileTest, HostileFilesAreRefusedWithoutAReadOutsideThem) {
  const std::string good = SmallCnFile();
  const std::size_t treeSize = 53;
  // Each change works on its own copy of the good file, so a case differs from it only by its own
  // edit.
  auto edit = [&](const std::function<void(std::string&)>& change) {
    std::string file = good;
    change(file);
    return file;
  };
  struct Case {
    const char* what;
    std::string bytes;
    Layout layout = Layout::kCn2020;
  };
  // The tree has four 13-byte records after its count byte, so it ends at 53. Five children from
  // 27 would need 65 bytes and end at 92. Offset 2 lies inside the record at 1. The descriptions
  // take 26 bytes, so 26 is the first offset past them.
  const Case cases[] = {
      {"an empty file", ""},
      {"a cut header", good.substr(0, 10)},
      {"a file cut at its end", good.substr(0, good.size() - 1)},
      {"another magic", edit([](std::string& f) { f[0] = 'X'; })},
      {"another version", edit([](std::string& f) { f[4] = 2; })},
      {"a file of the other layout", good, Layout::kPkwiu2008},
      {"a tree size past the file", edit([](std::string& f) { f[8] = static_cast<char>(0xFF); })},
      {"no top-level node", edit([](std::string& f) { f[kListHeaderSize] = 0; })},
      {"more top-level nodes than records", edit([](std::string& f) { f[kListHeaderSize] = 5; })},
      {"a child range past the end", edit([](std::string& f) { Put(f, 40 + 5, 0xFFFFFFF0u, 4); })},
      {"more children than the range holds", edit([](std::string& f) { Put(f, 40 + 4, 5, 1); })},
      {"a child between two records", edit([](std::string& f) { Put(f, 14 + 5, 2, 4); })},
      {"a description offset past the end", edit([](std::string& f) { Put(f, 14 + 9, 26, 4); })},
      {"a description offset far past the end", edit([](std::string& f) { Put(f, 14 + 9, 0xFFFFFFFFu, 4); })},
      {"descriptions without their last zero", edit([](std::string& f) { f.back() = 'x'; })},
      {"a cycle of children", edit([](std::string& f) {
         // The leaf 0101 21 00 gets one child, Sekcja 1 at 40, which is its own ancestor. Both
         // fields must change, since the leaf had no children.
         Put(f, 1 + 4, 1, 1);
         Put(f, 1 + 5, 40, 4);
       })},
      {"a node that is its own child", edit([](std::string& f) { Put(f, 14 + 5, 14, 4); })},
      {"a node reached twice", edit([](std::string& f) {
         // Dział 1 now claims the records at 1 and 14, while 0101 at 14 still has the record at 1
         // as its child. Each range is in bounds and there is no cycle, yet one node has two
         // parents.
         Put(f, 27 + 4, 2, 1);
         Put(f, 27 + 5, 1, 4);
       })},
      {"a code text longer than 10 characters", edit([](std::string& f) { Put(f, 1, 200, 1); })},
      {"eight levels", Chain(8)},
  };
  for (const Case& c : cases) {
    // Both placements are tried for each case, so the same damage is parsed with the bytes at
    // either position.
    for (bool atEnd : {true, false}) {
      const GuardedBytes bytes(c.bytes, atEnd);
      ClassTree tree;
      EXPECT_FALSE(ParseListFile(bytes.view(), c.layout, tree)) << c.what;
      // A refusal must also leave nothing half-read in the tree.
      EXPECT_TRUE(tree.empty()) << c.what;
    }
  }
  // The offsets used above hold only while the converter lays the small list out this way; a
  // change of size shows here.
  ASSERT_EQ(good.size(), kListHeaderSize + treeSize + 26);
  ClassTree tree;
  // The unedited file is accepted, which shows that the refusals above come from the edits.
  EXPECT_TRUE(ParseListFile(GuardedBytes(good).view(), Layout::kCn2020, tree));
  // Seven levels pass and eight are refused above, which pins the depth limit from both sides.
  EXPECT_TRUE(ParseListFile(Chain(7), Layout::kCn2020, tree));
}

TEST(ListFileTest, APkwiuSectionLetterPastZIsRefused) {
  std::string file = ConvertList(Layout::kPkwiu2008, "A\tRolnictwo\n01\tUprawy\n", false).file;
  ClassTree tree;
  // The file must be good before the edit, or the refusal below would prove nothing about the
  // letter.
  ASSERT_TRUE(ParseListFile(file, Layout::kPkwiu2008, tree));
  // A is the last record of the three-byte value 0xFFFF00.
  file[kListHeaderSize + 11] = 26;
  // Letters count from 0 for A, so Z is 25 and 26 is the first value past it.
  EXPECT_FALSE(ParseListFile(file, Layout::kPkwiu2008, tree));
}

TEST(ListFileTest, ABoundedFuzzRunFindsNoReadOutsideTheFile) {
  // A fixed seed gives the same sequence of damage on every run, so a failing round can be
  // repeated.
  std::mt19937 random(20200101);
  for (Layout layout : {Layout::kCn2020, Layout::kPkwiu2008}) {
    const std::string seed = testing::SampleListFile(layout);
    for (int round = 0; round < 1500; ++round) {
      // Each round starts from the undamaged sample, so at most four changes add up in one file.
      std::string file = seed;
      const int changes = 1 + static_cast<int>(random() % 4);
      // A cut at position 0 leaves an empty file, and the remainder by file.size() would then
      // divide by zero, so the changes stop there.
      for (int i = 0; i < changes && !file.empty(); ++i) {
        const std::size_t at = random() % file.size();
        // One of four kinds of damage: a byte overwritten, one bit flipped, the file cut at the
        // position, or a byte inserted, which shifts everything after it.
        switch (random() % 4) {
          case 0: file[at] = static_cast<char>(random()); break;
          case 1: file[at] = static_cast<char>(file[at] ^ (1 << (random() % 8))); break;
          case 2: file.resize(at); break;
          default: file.insert(at, 1, static_cast<char>(random())); break;
        }
      }
      const GuardedBytes bytes(file, round % 2 == 0);
      // A changed file may still be a valid one, so whether it parses is not asserted; the run has
      // only to come back with 0.
      EXPECT_EQ(0, testing::FuzzListFile(reinterpret_cast<const unsigned char*>(bytes.view().data()),
                                         bytes.view().size()));
    }
  }
}

TEST(ListFileTest, AMappedFileIsReadAndAMissingOrEmptyOneIsNot) {
  kalder::testing::TempDir dir;
  const std::string file = testing::SampleListFile(Layout::kCn2020);
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("cn2020.lst"), file));
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("empty.lst"), ""));
  MappedFile mapped;
  ASSERT_TRUE(mapped.Open(dir.file("cn2020.lst")));
  // The mapping must show exactly the bytes written, length included, before the parse over it
  // means anything.
  EXPECT_EQ(file, mapped.bytes());
  ClassTree tree;
  EXPECT_TRUE(ParseListFile(mapped.bytes(), Layout::kCn2020, tree));
  // Each name gets a fresh MappedFile, so no earlier successful Open can hide a failure.
  for (const char* name : {"missing.lst", "empty.lst", ""}) EXPECT_FALSE(MappedFile().Open(dir.file(name))) << name;
}

}  // namespace
}  // namespace classbrowse
