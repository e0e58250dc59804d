/*
 * Sends mouse, key and menu input to an open form and checks how fields move, resize, get selected
 * and align, and how zoom, pages, rulers and scrolling keep their limits. The fixture opens a form
 * of three pages, and the tests read the results from the document, the view and the status panes.
 * Pixel and field coordinates coincide while the view is unscrolled and unzoomed, so mouse points
 * can be read directly against the field positions. A last test checks the ruler's digits pixel by
 * pixel without a form.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "baseui/ui/controls/beep.h"
#include "baseui/ui/testing/uiactions.h"
#include "editortesting.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/view/rulers.h"

using editor_testing::Click;
using editor_testing::DragMouse;
using editor_testing::EditorTest;
using editor_testing::Mouse;
namespace cmd = dravel::cmd;

namespace {

// A, B and C on page 1, D on page 3; at 100 pixels per centimetre a field's
// pixels are its tenths of a millimetre.
constexpr const char* kThreePages =
    "#1\t0\t0\r\n"
    "A\ta\t10\t10\t20\r\n"
    "B\tb\t10\t30\t20\r\n"
    "C\tc\t50\t10\t10\r\n"
    "#3\t0\t0\r\n"
    "D\td\t10\t10\t20\r\n";

class FieldViewTest : public EditorTest {
 protected:
  void SetUp() override {
    Start();
    form = OpenForm(Form("trzy.frm", kThreePages));
    ASSERT_NE(form, nullptr);
    view = form->View();
    fields = view->FieldView();
    doc = &view->GetDocument();
  }
  const CField& F(const char* id) { return *doc->FindField(id); }

  dravel::CFieldFrame* form = nullptr;
  dravel::CDravView* view = nullptr;
  dravel::CFieldView* fields = nullptr;
  CDravDoc* doc = nullptr;
};

}  // namespace

TEST_F(FieldViewTest, DragsStopAtTheEdgesOfThePage) {
  // Moving by -750 would put A at -650; it is held at 0. A then covers 0 to 200, so the next drag
  // has to start at 50.
  DragMouse(fields, {150, 120}, {-600, 120});
  EXPECT_EQ(F("A").x, 0);
  EXPECT_EQ(F("A").y, 100);
  EXPECT_TRUE(doc->IsModified());
  DragMouse(fields, {50, 120}, {20000, 120});
  // A is 200 wide, so its x stops at 9800, which the pane shows as 980 mm.
  EXPECT_EQ(F("A").x + F("A").width, 10000) << "the right edge stops at 1000 mm";
  // The status bar shows the field dragged last.
  EXPECT_EQ(form->PaneText(3), QStringLiteral("x: 980 mm"));
  EXPECT_EQ(form->PaneText(0), QStringLiteral("A"));
}

TEST_F(FieldViewTest, LeftEdgeResizedPastTheRightEdgeGivesWidthZero) {
  // The press is 2 pixels left of A's left edge at 100, close enough to take the edge and not the
  // page. The right edge at 300 stays fixed and stops the left one.
  DragMouse(fields, {98, 120}, {450, 120});
  EXPECT_EQ(F("A").x, 300);
  EXPECT_EQ(F("A").width, 0);
  DragMouse(fields, {302, 320}, {402, 320});  // B's right edge
  EXPECT_EQ(F("B").x, 100);
  EXPECT_EQ(F("B").width, 300);
}

TEST_F(FieldViewTest, CtrlClickSelectsAndTheGroupIsHeldAtTheBottom) {
  for (QPoint p : {QPoint(150, 120), QPoint(550, 120), QPoint(150, 320)})
    Click(fields, p, Qt::ControlModifier);
  EXPECT_TRUE(doc->IsSelected(F("A")));
  EXPECT_TRUE(doc->IsSelected(F("B")));
  EXPECT_TRUE(doc->IsSelected(F("C")));
  EXPECT_EQ(doc->Highlighted()->identifier, "B") << "the last one clicked";
  // B is 200 below A: dragging A down by 9700 would put B at 10000.
  DragMouse(fields, {150, 120}, {150, 9820});
  // The lowest y allowed is 9957, so the whole group moves by 9957 - 300 = 9657 and A and C end at
  // 100 + 9657 = 9757. Distances within the group are kept.
  EXPECT_EQ(F("B").y, 9957);
  EXPECT_EQ(F("A").y, 9757);
  EXPECT_EQ(F("C").y, 9757);
  EXPECT_EQ(F("C").x, 500);
}

TEST_F(FieldViewTest, GroupDragEndingWhereItStartedClearsTheSelection) {
  Click(fields, {150, 120}, Qt::ControlModifier);
  Click(fields, {150, 320}, Qt::ControlModifier);
  // Press and release at the same point on a selected field count as a plain click, which drops
  // the group.
  DragMouse(fields, {150, 320}, {150, 320});
  EXPECT_FALSE(doc->IsSelected(F("A")));
  EXPECT_EQ(doc->Highlighted(), nullptr);
}

TEST_F(FieldViewTest, RubberBandSelectsWhatItTouches) {
  // The band covers x 20 to 350 and y 20 to 160: B starts lower, at y 300, and C further right, at
  // x 500.
  DragMouse(fields, {20, 20}, {350, 160});
  EXPECT_TRUE(doc->IsSelected(F("A")));
  EXPECT_FALSE(doc->IsSelected(F("B")));
  EXPECT_FALSE(doc->IsSelected(F("C")));
  EXPECT_EQ(doc->Highlighted()->identifier, "A");
  // A band that touches no field clears both the selection and the highlight.
  DragMouse(fields, {20, 20}, {40, 40});
  EXPECT_FALSE(doc->IsSelected(F("A")));
  EXPECT_EQ(doc->Highlighted(), nullptr);
}

TEST_F(FieldViewTest, FixedFieldsAreNeitherSelectedNorMoved) {
  app->MainFrame()->OnCommand(cmd::kFixedFields);
  ASSERT_TRUE(view->FixedFields());
  EXPECT_TRUE(app->MainFrame()->Action(cmd::kFixedFields)->isChecked());
  DragMouse(fields, {150, 120}, {400, 400});
  Click(fields, {550, 120}, Qt::ControlModifier);
  EXPECT_EQ(F("A").x, 100);
  EXPECT_FALSE(doc->IsSelected(F("C")));
  EXPECT_FALSE(doc->IsModified());
  // One pixel off A's left edge, where an unfixed field could be taken for resizing.
  Mouse(fields, QEvent::MouseMove, {99, 120}, Qt::NoButton);
  EXPECT_NE(fields->cursor().shape(), Qt::SizeHorCursor) << "no edge cursor";
}

TEST_F(FieldViewTest, LeftAtTheEdgeBeepsAndMovesNothing) {
  int beeps = 0;
  // The handler refers to the local counter, so the previous one is put back before the test ends.
  const BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
  DragMouse(fields, {150, 120}, {-600, 120});  // A to x = 0
  Click(fields, {50, 120}, Qt::ControlModifier);
  Click(fields, {550, 120}, Qt::ControlModifier);
  // A is at 0 and C at 500. One field that cannot move holds back the group, with one beep for all
  // of it.
  kalder::testing::SendKey(fields, Qt::Key_Left);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(F("A").x, 0);
  EXPECT_EQ(F("C").x, 500) << "not even the other selected field";
  kalder::testing::SendKey(fields, Qt::Key_Right);
  EXPECT_EQ(F("A").x, 1);
  EXPECT_EQ(F("C").x, 501);
  kalder::testing::SendKey(fields, Qt::Key_Down);
  EXPECT_EQ(F("C").y, 101);
  SetBeepHandler(previous);
}

TEST_F(FieldViewTest, AlignmentCommandsFollowTheHighlightedField) {
  dravel::CMainFrame& frame = *app->MainFrame();
  frame.UpdateCommands();
  EXPECT_FALSE(frame.Action(cmd::kAlignLeft)->isEnabled()) << "no highlighted field";
  Click(fields, {550, 120}, Qt::ControlModifier);  // C
  // Click order matters: the last field clicked is the reference, so C takes B's x 100, y 300 and
  // width 200.
  Click(fields, {150, 320}, Qt::ControlModifier);  // B, highlighted
  frame.OnCommand(cmd::kAlignLeft);
  EXPECT_EQ(F("C").x, 100);
  frame.OnCommand(cmd::kAlignTop);
  EXPECT_EQ(F("C").y, 300);
  frame.OnCommand(cmd::kSameWidth);
  EXPECT_EQ(F("C").width, 200);
  frame.OnCommand(cmd::kFixedFields);
  EXPECT_FALSE(frame.Action(cmd::kAlignRight)->isEnabled());
}

TEST_F(FieldViewTest, ZoomStopsAtItsLimits) {
  dravel::CMainFrame& frame = *app->MainFrame();
  EXPECT_EQ(form->PaneText(7), QStringLiteral("wielkość: 100%"));
  // Each step adds 10 to the scale of 100. The step from 150 to 160 is still allowed, and the
  // remaining ones are ignored.
  for (int i = 0; i < 20; ++i) frame.OnCommand(cmd::kZoomIn);
  EXPECT_EQ(view->Scale(), 160) << "disabled above 150";
  EXPECT_FALSE(frame.Action(cmd::kZoomIn)->isEnabled());
  EXPECT_EQ(form->PaneText(7), QStringLiteral("wielkość: 160%"));
  for (int i = 0; i < 40; ++i) frame.OnCommand(cmd::kZoomOut);
  EXPECT_GE(view->Scale(), 10);
  // Zooming out also stops before the window would show more than the 1000 mm page.
  EXPECT_LE(view->PixelsToMm(fields->width()), 1000);
  EXPECT_LE(view->PixelsToMm(fields->height()), 1000);
}

TEST_F(FieldViewTest, GoToPageKeepsWithinTheForm) {
  view->GoToPage(3);
  EXPECT_EQ(view->CurrentPage(), 3u);
  view->GoToPage(0);
  EXPECT_EQ(view->CurrentPage(), 1u);
  // Page 3 is the last although page 2 has no entry in the form.
  view->GoToPage(250);
  EXPECT_EQ(view->CurrentPage(), 3u);
  EXPECT_EQ(form->PaneText(6), QStringLiteral("strona: 3"));
  app->MainFrame()->OnCommand(cmd::kFirstPage);
  EXPECT_EQ(view->CurrentPage(), 1u);
  EXPECT_FALSE(app->MainFrame()->Action(cmd::kPreviousPage)->isEnabled());
}

TEST_F(FieldViewTest, RulersScrollWithTheViewAndCanBeHidden) {
  view->ScrollBy(Qt::Horizontal, 13);
  EXPECT_EQ(view->HOffset(), 13);
  view->ScrollBy(Qt::Horizontal, -100);
  EXPECT_EQ(view->HOffset(), 0);
  app->MainFrame()->OnCommand(cmd::kRulers);
  EXPECT_FALSE(view->HRuler()->isVisible());
  EXPECT_EQ(fields->geometry().topLeft(), QPoint(0, 0));
}

TEST(FormRulerDigits, TwentySevenAtTenOnePixelForPixel) {
  kalder::testing::EnsureApplication();
  QImage image(20, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    dravel::DrawRulerDigits(painter, 27, 10, 1, false);
  }
  QStringList rows;
  for (int y = 1; y <= 5; ++y) {
    QString row;
    // Nine columns hold two digits of four pixels with an empty column between them, at x 14.
    for (int x = 10; x <= 18; ++x) row += image.pixel(x, y) == qRgb(0, 0, 0) ? QLatin1Char('X') : QLatin1Char('.');
    rows << row;
  }
  EXPECT_EQ(rows, (QStringList{"XXX..XXXX", "...X....X", "..X....X.", ".X....X..", "XXXX..X.."}));
}
