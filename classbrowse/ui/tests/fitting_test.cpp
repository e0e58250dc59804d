// The dialogs' font follows the program's dialog-font setting as far as the
// screen allows.
#include "classbrowse/ui/browsetexts.h"
#include "classbrowse/ui/maindlg.h"
#include "classbrowse/ui/tests/browsetest.h"

namespace classbrowse_test {
namespace {

using classbrowse::Base0Dlg;

class FittingTest : public BrowseTest {};

TEST_F(FittingTest, FontLevelThreeOnASmallScreenFallsBack) {
  const QSize dlu = classbrowse::MainTemplate(Layout::kCn2020);
  const QSize at10 = Base0Dlg::WindowSize(dlu, 10);
  const QSize at12 = Base0Dlg::WindowSize(dlu, 12);
  const QSize at14 = Base0Dlg::WindowSize(dlu, 14);
  // The sizes must grow strictly, or taking one pixel off a size in the cases below would not be
  // sure to rule out just that font.
  ASSERT_LT(at10.width(), at12.width());
  ASSERT_LT(at12.width(), at14.width());
  struct Case {
    int level;
    QSize screen;
    int points;
  };
  // One pixel less in width than 14 points need gives 12, and one less in height than 12 need
  // gives 10. 8 is the floor, used even on 320 by 200. The level is also a ceiling: level 2 stays
  // at 12 where 14 would fit.
  const Case cases[] = {
      {3, at14, 14},
      {3, at14 - QSize(1, 0), 12},
      {3, at12 - QSize(0, 1), 10},
      {3, at10 - QSize(1, 1), 8},
      {2, at14, 12},
      {1, at14, 10},
      {0, at14, 8},
      {0, QSize(320, 200), 8},
  };
  for (const Case& c : cases) {
    // The dialog takes screen and level from these global settings, while FittedPoints gets them
    // as arguments; both ways must agree.
    classbrowse::SetFittingScreen(c.screen);
    classbrowse::SetFontLevel(c.level);
    EXPECT_EQ(c.points, Base0Dlg::FittedPoints(c.level, dlu, c.screen)) << c.level;
    classbrowse::MainDlg dlg(Tree(), true, "", nullptr);
    dlg.Prepare();
    EXPECT_EQ(c.points, dlg.font().pointSize()) << c.level;
    // The window is the template's size in the font's units.
    EXPECT_EQ(Base0Dlg::WindowSize(dlu, c.points).width(), dlg.width()) << c.level;
  }
}

}  // namespace
}  // namespace classbrowse_test
