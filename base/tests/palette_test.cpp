#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/palette/markingpalette.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

MarkingEntry Entry(const char* description, bool colors, COLORREF bg = 0, COLORREF text = 0) {
  MarkingEntry e;
  e.description = description;
  if (colors) e.SetColors(bg, text);
  return e;
}

}  // namespace

TEST(Palette, RecordLayoutIsFixed) {
  const MarkingEntry e = Entry("Pilne – zapłacić", true, RGB(255, 0, 0), RGB(1, 2, 3));
  const MarkingEntry::Record r = e.ToRecord();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()), 16),
            "Pilne \x96 zap\xB3\x61\x63i\xE6");
  EXPECT_EQ(r[16], 0);
  EXPECT_EQ(r[31], 1);
  EXPECT_EQ(r[32], 0xFF);
  EXPECT_EQ(r[33], 0);
  EXPECT_EQ(r[36], 1);
  EXPECT_EQ(r[37], 2);
  EXPECT_EQ(r[38], 3);
  for (int i = 40; i < 48; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], 0);

  const MarkingEntry back = MarkingEntry::FromRecord(r.data());
  EXPECT_EQ(back.description, e.description);
  EXPECT_TRUE(back.hasColors);
  EXPECT_EQ(back.GetColors(), (MarkingColors{RGB(255, 0, 0), RGB(1, 2, 3)}));

  // Descriptions are cut to 30 bytes.
  EXPECT_EQ(MarkingEntry::FromRecord(Entry(std::string(40, 'a').c_str(), false).ToRecord().data())
                .description.size(),
            30u);
}

TEST(Palette, FileLengthMustBeWholeRecords) {
  TempDir dir;
  ScopedMsgBoxAnswers answers;
  const std::vector<MarkingEntry> two{Entry("a", true, 1, 2), Entry("b", false)};
  ASSERT_TRUE(WritePaletteFile(dir.file("doc.pal"), two, 2));
  EXPECT_EQ(ReadFile(dir.file("doc.pal")).size(), 96u);

  MarkingPalette palette(dir.file("doc.pal"));
  ASSERT_TRUE(palette.Load());
  EXPECT_EQ(palette.GetCount(), 2);
  EXPECT_EQ(palette.GetColors(1), (MarkingColors{1, 2}));

  WriteFile(dir.file("bad.pal"), std::string(100, '\0'));
  MarkingPalette bad(dir.file("bad.pal"));
  EXPECT_FALSE(bad.Load());
  EXPECT_EQ(bad.GetCount(), 0);
  EXPECT_EQ(answers.lastText(), "Plik oznaczeń barwnych jest uszkodzony");

  MarkingPalette missing(dir.file("none.pal"));
  EXPECT_TRUE(missing.Load());
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(answers.asked().size(), 1u);
}

TEST(Palette, DefaultColoursForNoMarkingOrNoColours) {
  const MarkingColors fixed[] = {{10, 20}, {30, 40}};
  MarkingPalette palette(fixed, 2);
  EXPECT_TRUE(palette.Load());  // no path: nothing to read
  EXPECT_EQ(palette.GetColors(2), (MarkingColors{30, 40}));
  const MarkingColors defaults = GetDefaultMarkingColors();
  EXPECT_EQ(palette.GetColors(0), defaults);
  EXPECT_EQ(palette.GetColors(3), defaults);
  EXPECT_EQ(Entry("x", false).GetColors(), defaults);

  auto previous = SetDefaultMarkingColorsSource([] {
    return DefaultMarkingColorsForScheme(2, {RGB(255, 255, 255), 0});
  });
  EXPECT_EQ(palette.GetColors(0), (MarkingColors{0, RGB(227, 227, 227)}));
  SetDefaultMarkingColorsSource(previous);
  EXPECT_EQ(DefaultMarkingColorsForScheme(0, {5, 6}), (MarkingColors{5, 6}));
}

TEST(Palette, EditorRowsMustNotHaveGaps) {
  struct Case {
    std::vector<MarkingEntry> rows;
    int count;
    int firstEmpty;
  } cases[] = {
      {{Entry("a", false), Entry("", false), Entry("", true)}, 3, 1},
      {{Entry("", false), Entry("", false)}, 0, -1},
      {{Entry("", true), Entry("b", false), Entry("", false)}, 2, -1},
  };
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(CheckPaletteRows(c.rows, count), c.firstEmpty);
    EXPECT_EQ(count, c.count);
  }
}

TEST(Palette, EightEntriesCannotBeEdited) {
  TempDir dir;
  ScopedMsgBoxAnswers answers;
  const std::vector<MarkingEntry> eight(8, Entry("x", false));
  WritePaletteFile(dir.file("ee.pal"), eight, 8);
  MarkingPalette palette(dir.file("ee.pal"));
  ASSERT_TRUE(palette.Load());
  EXPECT_FALSE(palette.CanEdit());
  EXPECT_EQ(answers.lastText(),
            "Do edycji oznaczeń barwnych potrzebna jest nowsza wersja programu");

  // An emptied editor writes an empty file.
  ASSERT_TRUE(WritePaletteFile(dir.file("ee.pal"), {}, 0));
  ASSERT_TRUE(palette.Load());
  EXPECT_EQ(palette.GetCount(), 0);
  EXPECT_TRUE(palette.CanEdit());
  EXPECT_FALSE(MarkingPalette(std::string()).CanEdit());
}
