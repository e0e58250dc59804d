// Charts, the grid, the colour-marking dialogs and the small owner-drawn
// controls.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorDialog>
#include <QImage>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/palettecombo.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/palettedlg.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;

namespace {

// Gives each test a QApplication, which Qt needs before the first widget is built. The colour
// scheme outlives a test, so TearDown puts it back to 0; gtest runs TearDown even after a failed
// ASSERT.
class ChartsTest : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }
  void TearDown() override { SetColorScheme(0); }
};

// The step is range / 10, rounded up to one significant digit: 37 gives 3.7 and so 4, 0.37 gives
// 0.037 and so 0.04, and 8 gives 0.8, which needs no rounding.
TEST_F(ChartsTest, GraphStepIsATenthOfTheRangeRoundedUp) {
  struct Case {
    double range;
    double step;
  } cases[] = {{37, 4}, {8, 0.8}, {10, 1}, {0.37, 0.04}, {100, 10}, {0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(GraphGridStep(c.range), c.step, 1e-12) << c.range;

  // The range is 5 - (-3) = 8, so the step is 0.8. Lines run outwards from zero, first up to 4.8,
  // as 5.6 would pass 5, then down to -2.4, as -3.2 would pass -3. Zero itself is not in the list.
  const GraphScale s = ComputeGraphScale({5, -3, 2});
  EXPECT_DOUBLE_EQ(s.range, 8);
  const std::vector<double> expected = {0.8, 1.6, 2.4, 3.2, 4.0, 4.8, -0.8, -1.6, -2.4};
  ASSERT_EQ(s.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(s.lines[i], expected[i], 1e-9);
  EXPECT_TRUE(ComputeGraphScale({0, 0, 0}).lines.empty());
}

TEST_F(ChartsTest, GraphBarsGoUpAndDownFromTheZeroLine) {
  CGraph graph;
  graph.resize(200, 120);
  graph.SetSize(1, 3);
  graph.SetValue(0, 0, 5);
  graph.SetValue(0, 1, -3);
  graph.SetValue(0, 2, 2);
  graph.SetValue(1, 0, 99);  // no such series: ignored
  EXPECT_EQ(graph.GetSeriesColor(0), RGB(0, 0, 255));
  const QImage img = graph.grab().toImage();
  // Blue pixels of the bars above and below the middle of the drawing.
  int above = 0, below = 0;
  // With values from 5 down to -3 the zero line lies 5/8 of the way down: 120 * 5 / 8 = 75.
  // Margins are left out of the sum, so the test asks just for some bar pixels on each side, not
  // for exact heights.
  const int zeroGuess = 120 * 5 / 8;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(0, 0, 255)) (y < zeroGuess ? above : below)++;
  EXPECT_GT(above, 0);
  EXPECT_GT(below, 0);
}

TEST_F(ChartsTest, PieSpansFollowTheValuesAndAtMostTwelveSlices) {
  CPie pie;
  pie.SetSliceCount(3);
  pie.SetValue(0, 1);
  pie.SetValue(1, 0);
  pie.SetValue(2, 3);
  // The values 1, 0 and 3 add up to 4, so the first slice gets 1/4 of 360 degrees and the last
  // 3/4. Angles are in sixteenths of a degree, the unit of QPainter::drawPie. A zero value yields
  // no span, so spans[1] belongs to slice 2.
  const auto spans = pie.Spans();
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].slice, 0);
  EXPECT_EQ(spans[0].start, 0);
  EXPECT_EQ(spans[0].span, 90 * 16);
  EXPECT_EQ(spans[1].slice, 2);
  EXPECT_EQ(spans[1].start, 90 * 16);
  EXPECT_EQ(spans[1].span, 270 * 16);
  EXPECT_EQ(pie.GetSliceColor(2), RGB(0, 255, 0));
  EXPECT_EQ(pie.GetSliceColor(3), 0u);
  pie.SetSliceCount(20);
  EXPECT_EQ(pie.SliceCount(), 12);
  EXPECT_EQ(ChartColor(12), ChartColor(0));
  CColorStatic swatch(RGB(1, 2, 3));
  swatch.resize(10, 10);
  EXPECT_EQ(swatch.grab().toImage().pixelColor(5, 5), QColor(1, 2, 3));
}

TEST_F(ChartsTest, GridSizesFixedColumnsAndScrolling) {
  CGrid grid;
  // The arguments are rows, columns and fixed columns. 65 rows are refused, and the grid then
  // reports 2.
  EXPECT_FALSE(grid.SetSize(65, 2, 1));
  EXPECT_EQ(grid.Rows(), 2);
  // Four fixed columns out of four are cut to three, which leaves one column to scroll.
  ASSERT_TRUE(grid.SetSize(3, 4, 4));
  EXPECT_EQ(grid.FixedColumns(), 3);

  // All columns fit: nothing scrolls.
  ASSERT_TRUE(grid.SetSize(5, 4, 1));
  grid.resize(2000, 400);
  grid.show();
  EXPECT_EQ(grid.HorizontalRange(), 0);
  grid.ScrollColumns(1);
  EXPECT_EQ(grid.FirstScrolledColumn(), 1);

  // Twenty columns of 50 units: scrolling by whole columns to the last page.
  ASSERT_TRUE(grid.SetSize(30, 20, 1));
  grid.resize(400, 200);
  EXPECT_GT(grid.HorizontalRange(), 0);
  EXPECT_GT(grid.VerticalRange(), 0);
  grid.SetCellText(1, 1, "Styczeń");
  EXPECT_EQ(grid.GetCellText(1, 1), QString::fromUtf8("Styczeń"));
  EXPECT_EQ(grid.GetCellText(99, 1), "");
  // The place of cell (1, 1) is kept before the scroll: one step to the right must bring column 2
  // to the same x, right behind the fixed column.
  const QRect first = grid.CellRect(1, 1);
  ASSERT_FALSE(first.isEmpty());
  kalder::testing::SendKey(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.FirstScrolledColumn(), 2);
  EXPECT_EQ(grid.CellRect(1, 2).left(), first.left());
  EXPECT_TRUE(grid.CellRect(1, 1).isEmpty()) << "scrolled out of view";
  EXPECT_FALSE(grid.CellRect(1, 0).isEmpty()) << "the fixed column stays";
  grid.ScrollColumns(100);
  EXPECT_LT(grid.FirstScrolledColumn(), 20);
  const QRect last = grid.CellRect(1, 19);
  ASSERT_FALSE(last.isEmpty()) << "the last column shows at the right";
  kalder::testing::SendKey(&grid, Qt::Key_End);
  // End must bring row 29, the last one, into view. Which columns show after that key is left
  // open, so a visible cell in column 1 or in column 19 is enough.
  EXPECT_FALSE(grid.CellRect(29, 1).isEmpty() && grid.CellRect(29, 19).isEmpty());

  // A hidden column takes no space.
  ASSERT_TRUE(grid.SetSize(3, 4, 1));
  grid.resize(2000, 200);
  const int thirdLeft = grid.CellRect(1, 3).left();
  grid.SetColumnFlag(2, false);
  EXPECT_TRUE(grid.CellRect(1, 2).isEmpty());
  EXPECT_LT(grid.CellRect(1, 3).left(), thirdLeft);
  // Row 1 refuses a height of its own while row 0 takes one. The 20 is in dialog units, so the
  // expected pixels are worked out from the grid's font.
  EXPECT_FALSE(grid.SetRowHeight(1, 20));
  EXPECT_TRUE(grid.SetRowHeight(0, 20));
  EXPECT_EQ(grid.CellRect(0, 0).height(), DialogUnits::Of(grid.font()).Y(20));
}

// Writes entries numbered from 1, navy text on yellow, and returns the path; dir must outlast the
// use of the file. A failed write is reported with EXPECT, as gtest's ASSERT macros cannot stand
// in a function that returns a value.
std::string WritePalette(const kalder::testing::TempDir& dir, int entries) {
  std::vector<MarkingEntry> list(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    list[static_cast<std::size_t>(i)].description = "Oznaczenie " + std::to_string(i + 1);
    list[static_cast<std::size_t>(i)].SetColors(RGB(255, 255, 0), RGB(0, 0, 128));
  }
  const std::string path = dir.file("doc.pal");
  EXPECT_TRUE(WritePaletteFile(path, list, entries));
  return path;
}

TEST_F(ChartsTest, PaletteEditorRefusesAGapAndWritesTheRows) {
  kalder::testing::TempDir dir;
  MarkingPalette palette(WritePalette(dir, 1));
  ASSERT_TRUE(palette.Load());
  ScopedMsgBoxAnswers answers;
  // The handlers are used in the order in which the dialogs open, and the second runs while the
  // first is still inside PickBackground. Rows 0 and 2 have text, so the first OK stops at the
  // empty row 1 and moves the focus there. A background colour alone then makes row 1 count as
  // filled, and the second OK goes through.
  ScopedModalDriver driver({[&](QDialog& d) {
                              auto& dlg = dynamic_cast<PaletteDlg&>(d);
                              EXPECT_EQ(dlg.DescriptionEdit(0)->text(), "Oznaczenie 1");
                              EXPECT_EQ(dlg.DescriptionEdit(0)->palette().color(QPalette::Base),
                                        QColor(255, 255, 0));
                              dlg.DescriptionEdit(2)->setText("Pilne");
                              dlg.OnCommand(IDOK);
                              EXPECT_TRUE(d.isVisible());
                              EXPECT_EQ(answers.lastText(), "Pozycja nie może być pusta");
                              EXPECT_EQ(d.focusWidget(), dlg.DescriptionEdit(1));
                              dlg.PickBackground(1);  // the colour dialog answers below
                              dlg.OnCommand(IDOK);
                            },
                            [&](QDialog& d) {
                              auto& colors = dynamic_cast<QColorDialog&>(d);
                              colors.setCurrentColor(QColor(200, 0, 200));
                              d.accept();
                            }});
  ASSERT_TRUE(EditMarkingPalette(palette));
  ASSERT_EQ(palette.GetCount(), 3);
  // GetColors counts markings from 1, so 2 is the second row, while GetEntries is indexed from 0.
  // Each entry takes 48 bytes in the file.
  EXPECT_EQ(palette.GetColors(2).background, RGB(200, 0, 200));
  EXPECT_EQ(palette.GetEntries()[2].description, "Pilne");
  EXPECT_EQ(std::filesystem::file_size(palette.GetPath()), 3u * 48u);

  ScopedModalDriver clear({[&](QDialog& d) {
    auto& dlg = dynamic_cast<PaletteDlg&>(d);
    // Both text and colours have to go, since a row with just a colour still counts as an entry.
    // The emptied palette is saved as a file of length 0, not removed: file_size would throw for a
    // missing file.
    for (int i = 0; i < PaletteDlg::kRows; ++i) {
      dlg.DescriptionEdit(i)->clear();
      dlg.SetNormal(i);
    }
    dlg.OnCommand(IDOK);
  }});
  ASSERT_TRUE(EditMarkingPalette(palette));
  EXPECT_EQ(palette.GetCount(), 0);
  EXPECT_EQ(std::filesystem::file_size(palette.GetPath()), 0u);
}

TEST_F(ChartsTest, EightMarkingsNeedANewerProgram) {
  kalder::testing::TempDir dir;
  MarkingPalette palette(WritePalette(dir, 8));
  ASSERT_TRUE(palette.Load());
  ScopedMsgBoxAnswers answers;
  // No handlers are given, so a dialog that opened would count as unexpected; the 0 below shows
  // that the refusal comes before the editor is shown.
  ScopedModalDriver driver;
  EXPECT_FALSE(EditMarkingPalette(palette));
  EXPECT_EQ(answers.lastText(),
            "Do edycji oznaczeń barwnych potrzebna jest nowsza wersja programu");
  EXPECT_EQ(driver.unexpected(), 0);
}

TEST_F(ChartsTest, ChoosingAMarking) {
  kalder::testing::TempDir dir;
  MarkingPalette palette(WritePalette(dir, 2));
  ASSERT_TRUE(palette.Load());
  // Item numbers equal marking numbers, with item 0 for none. In the last case marking 5 is not
  // among the two, so the combo starts at item 0; item 2 is picked, and the call returns true with
  // marking set to 2 through the reference.
  struct Case {
    int current;
    int preselected;
    int picked;
    bool changed;
    int result;
  } cases[] = {
      {1, 1, 1, false, 1},  // the same again
      {1, 1, 0, true, 0},   // item 0 removes the marking
      {5, 0, 2, true, 2},   // beyond the count: item 0 first
  };
  for (const Case& c : cases) {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = dynamic_cast<ChoiceDlg&>(d);
      EXPECT_EQ(dlg.Combo()->count(), 3);
      EXPECT_EQ(dlg.Combo()->itemText(0), "0. <brak oznaczenia>");
      EXPECT_EQ(dlg.Combo()->itemText(2), "2. Oznaczenie 2");
      EXPECT_EQ(dlg.Combo()->currentIndex(), c.preselected);
      dlg.Combo()->setCurrentIndex(c.picked);
      dlg.OnCommand(IDOK);
    }});
    int marking = c.current;
    EXPECT_EQ(PickRowMarking(palette, marking), c.changed) << c.current;
    EXPECT_EQ(marking, c.result);
  }
}

TEST_F(ChartsTest, LevelLettersInTheirColours) {
  SetColorScheme(2);
  EXPECT_EQ(CLevelCombo::LevelColor(1), QColor(128, 128, 255));
  QWidget parent;
  auto* combo = new CLevelCombo(&parent);
  combo->InitFont();
  EXPECT_GT(combo->font().pixelSize(), QFontMetrics(parent.font()).height());
  combo->setCurrentIndex(1);
  combo->resize(60, combo->sizeHint().height());
  // The letter's edges may be blended with the background, so one pixel of the exact level colour
  // is enough.
  const QImage img = combo->grab().toImage();
  bool lightBlue = false;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(128, 128, 255)) lightBlue = true;
  EXPECT_TRUE(lightBlue);
  SetColorScheme(0);
  EXPECT_EQ(CLevelCombo::LevelColor(1), QColor(0, 0, 255));
  EXPECT_EQ(CLevelCombo::LevelColor(0), QColor(0, 128, 0));
}

TEST_F(ChartsTest, ObjectComboSortsByBytes) {
  CObjCombo combo;
  combo.SetSorted(true);
  // Order goes by byte value: 'B' is 0x42, 'a' 0x61 and 'b' 0x62, so the capital comes first.
  combo.SetObjectList({"b\tDruga", "a\tPierwsza", "B\tWielka"});
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), "B\tWielka");
  EXPECT_EQ(combo.itemText(1), "a\tPierwsza");
  EXPECT_EQ(combo.NameColumn(), combo.fontMetrics().horizontalAdvance("999-99-99-999   "));
}

TEST_F(ChartsTest, PictureFromResourcesOrMemory) {
  auto png = [](QColor color) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
  };
  RegisterPictureResource("LOGO", png(Qt::red));
  RegisterPictureResource("LOGOD", png(Qt::blue));
  // The control's text is the resource name. With the argument true, scheme 2 takes the name with
  // a D added, LOGOD, and scheme 0 takes LOGO; the two colours tell them apart.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    CPictureCtrl picture;
    picture.setText("LOGO");
    picture.LoadPicture(true);
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture.Picture().pixelColor(0, 0), scheme == 2 ? QColor(Qt::blue) : QColor(Qt::red));
  }
  CPictureCtrl picture;
  picture.setText("BRAK");
  picture.LoadPicture(false);
  EXPECT_FALSE(picture.HasPicture());
  EXPECT_TRUE(picture.SetPictureData(png(Qt::green)));
  // Data that cannot be decoded returns false and also drops the green picture set just before.
  EXPECT_FALSE(picture.SetPictureData("to nie obrazek"));
  EXPECT_FALSE(picture.HasPicture());
}

}  // namespace
