#include "formeditor/view/geometry.h"

#include <gtest/gtest.h>

#include "formeditor/view/ruler.h"
#include "formeditor/view/zoom.h"

namespace {

CField Field(const char* id, int x, int y, int width, unsigned page = 1) {
  CField f;
  f.identifier = id;
  f.x = x;
  f.y = y;
  f.width = width;
  f.page = page;
  return f;
}

}  // namespace

TEST(FormGeometry, BaseScaleFillsTheScreenWith21Centimetres) {
  EXPECT_EQ(BaseScale(1920, 17), 89);
  EXPECT_EQ(BaseScale(100, 17), 10);
  EXPECT_EQ(BaseScale(10000, 17), 300);
}

TEST(FormGeometry, MulDivRoundsAsWindowsDoes) {
  struct Case {
    int a, b, c, result;
  } cases[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 10, 3, 23}, {1, 1, 0, -1}, {100000, 100000, 100000, 100000}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(FormGeometry, PixelsConvertBackToTheSamePixels) {
  for (int base : {17, 40, 89, 100}) {  // a pixel is at most a tenth of a millimetre
    ViewScale s{base, 1.0};
    for (int p = 0; p < 500; ++p) {
      EXPECT_EQ(MulDiv(s.PixelsToTenths(p), s.Scale(), 100), p) << base << " " << p;
    }
  }
  ViewScale zoomed{89, 1.3};
  EXPECT_EQ(zoomed.Scale(), 115);
}

TEST(FormGeometry, HitTestFindsTheFieldAndItsEdges) {
  const std::vector<CField> fields{Field("A", 100, 100, 200), Field("B", 100, 100, 200, 2),
                                   Field("C", 500, 500, 100)};
  // 100 pixels per centimetre: a tenth of a millimetre is one pixel.
  struct Case {
    unsigned page;
    int x, y;
    int index;
    HitPart part;
  } cases[] = {
      {1, 150, 120, 0, HitPart::Inside},   {1, 97, 120, 0, HitPart::LeftEdge},
      {1, 302, 120, 0, HitPart::RightEdge}, {1, 94, 120, -1, HitPart::None},
      {1, 150, 99, 0, HitPart::Inside},    {1, 150, 144, -1, HitPart::None},
      {2, 150, 120, 1, HitPart::Inside},   {1, 550, 520, 2, HitPart::Inside},
  };
  for (const Case& c : cases) {
    const Hit hit = HitTest(fields, c.page, c.x, c.y, 100, 0, 0, 4, 1);
    EXPECT_EQ(hit.index, c.index) << c.x << "," << c.y;
    EXPECT_EQ(hit.part, c.part) << c.x << "," << c.y;
  }
  // Scrolled by 10 mm both ways.
  EXPECT_EQ(HitTest(fields, 1, 50, 20, 100, 10, 10, 4, 1).index, 0);
}

TEST(FormGeometry, MovesAndResizesStayOnThePage) {
  CField f = Field("A", -50, 9990, 300);
  KeepMovedOnPage(f);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 9957);
  f.x = 9900;
  KeepMovedOnPage(f);
  EXPECT_EQ(f.x + f.width, 10000);

  CField r = Field("R", 1000, 0, 200);
  ResizeLeft(r, 1500);  // past the right edge
  EXPECT_EQ(r.x, 1200);
  EXPECT_EQ(r.width, 0);
  r = Field("R", 1000, 0, 200);
  ResizeLeft(r, -20);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.width, 1200);
  ResizeRight(r, 20000);
  EXPECT_EQ(r.width, 10000);
  ResizeRight(r, -5);
  EXPECT_EQ(r.width, 0);
}

TEST(FormGeometry, GroupDragIsHeldWhenOneFieldWouldLeaveThePage) {
  // The grabbed field and one 100 tenths below it.
  const std::vector<GroupMember> members{{0, 0, 200}, {0, 100, 200}};
  int x = 500;
  int y = 9857;
  EXPECT_TRUE(PlaceGroup(x, y, members));
  y = 9860;
  EXPECT_FALSE(PlaceGroup(x, y, members));
  EXPECT_EQ(y, 9857) << "pulled back by the overshoot";
  x = -30;
  y = 100;
  EXPECT_FALSE(PlaceGroup(x, y, members));
  EXPECT_EQ(x, 0);
}

TEST(FormGeometry, KeyboardMovesCheckEveryField) {
  const CField a = Field("A", 0, 500, 100);
  const CField b = Field("B", 300, 9957, 100);
  const CField c = Field("C", 300, 9956, 100);
  EXPECT_FALSE(CanMoveBy({&a, &c}, -1, 0));
  EXPECT_TRUE(CanMoveBy({&a, &c}, 1, 0));
  EXPECT_FALSE(CanMoveBy({&b}, 0, 1));
  EXPECT_TRUE(CanMoveBy({&c}, 0, 1));
}

TEST(FormGeometry, AlignmentCommands) {
  const CField h = Field("H", 1000, 2000, 500);
  struct Case {
    AlignCommand command;
    CField field;
    int x, y, width;
  } cases[] = {
      {AlignCommand::Left, Field("A", 3000, 100, 200), 1000, 100, 200},
      {AlignCommand::Left, Field("A", 3000, 100, 9500), 500, 100, 9500},
      {AlignCommand::Right, Field("A", 3000, 100, 200), 1300, 100, 200},
      {AlignCommand::Right, Field("A", 3000, 100, 2000), 0, 100, 2000},
      {AlignCommand::Top, Field("A", 3000, 100, 200), 3000, 2000, 200},
      {AlignCommand::SameWidth, Field("A", 3000, 100, 200), 3000, 100, 500},
      {AlignCommand::SameWidth, Field("A", 9800, 100, 200), 9500, 100, 500},
  };
  for (Case& c : cases) {
    AlignTo(c.field, h, c.command);
    EXPECT_EQ(c.field.x, c.x);
    EXPECT_EQ(c.field.y, c.y);
    EXPECT_EQ(c.field.width, c.width);
  }
  CField f = Field("A", 0, 0, 1);
  CField g = h;
  g.formatName = "kwota";
  AlignTo(f, g, AlignCommand::SameFormat);
  EXPECT_EQ(f.formatName, "kwota");
}

TEST(FormGeometry, ZoomStepsStopAtTheirLimits) {
  ViewScale s{89, 1.0};
  int steps = 0;
  while (StepZoom(s, 0.1, 800, 600)) ++steps;
  EXPECT_LE(s.Scale(), 300);
  ViewScale next = s;
  next.zoom += 0.1;
  EXPECT_GT(next.Scale(), 300);
  EXPECT_GT(steps, 0);
  // Zooming out stops once 1000 mm no longer fill the window.
  ViewScale out{20, 1.0};
  EXPECT_FALSE(StepZoom(out, -0.1, 2100, 600));
  EXPECT_EQ(out.zoom, 1.0);
  EXPECT_TRUE(CanZoomIn(ViewScale{150, 1.0}));
  EXPECT_FALSE(CanZoomIn(ViewScale{151, 1.0}));
  EXPECT_FALSE(CanZoomOut(ViewScale{19, 1.0}));
  EXPECT_EQ(ScrolledOffset(996, 10, 1000), 1000);
  EXPECT_EQ(ScrolledOffset(5, -10, 1000), 0);
}

TEST(FormRuler, TicksAt25PixelsPerCentimetreScrolledBy13Millimetres) {
  const std::vector<RulerTick> ticks = RulerTicks(25, 13, 40, 20);
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].pixel, MulDiv(2, 25, 10));  // 2 mm from the edge: the 15 mm tick
  EXPECT_EQ(ticks[0].from, 10);                  // medium
  EXPECT_EQ(ticks[0].number, -1);
  EXPECT_EQ(ticks[1].pixel, MulDiv(7, 25, 10));  // 20 mm: a whole centimetre
  EXPECT_EQ(ticks[1].from, 0);
  EXPECT_EQ(ticks[1].number, 2);
  for (const RulerTick& t : RulerTicks(25, 0, 100, 20)) EXPECT_TRUE(t.number < 0 || t.from == 0);
  EXPECT_EQ(RulerTicks(19, 0, 100, 20)[0].number, 1);  // 10 mm steps
  EXPECT_EQ(RulerTicks(30, 0, 5, 20)[0].pixel, 3);  // 1 mm steps
  EXPECT_EQ(RulerTicks(30, 0, 5, 20)[0].from, 14);   // a short tick
}

TEST(FormRuler, Digits27AtTenOnePixelForPixel) {
  std::vector<std::pair<int, int>> pixels = RulerDigitPixels(27, 10, 1, false);
  std::vector<std::string> rows(5, std::string(10, '.'));
  for (auto [x, y] : pixels) rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 10)] = 'X';
  EXPECT_EQ(rows, (std::vector<std::string>{"XXX..XXXX.", "...X....X.", "..X....X..", ".X....X...",
                                            "XXXX..X..."}));
  // Vertical: turned a quarter clockwise, the next digit 5 pixels down.
  std::vector<std::string> turned(10, std::string(5, '.'));
  for (auto [x, y] : RulerDigitPixels(27, 0, 0, true))
    turned[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'X';
  EXPECT_EQ(turned[0], "X...X");
  EXPECT_EQ(turned[3], "X..X.");
  EXPECT_EQ(turned[5], "....X");
  EXPECT_EQ(RulerDigitPixels(0, 0, 0, false).size(), 10u);
}
