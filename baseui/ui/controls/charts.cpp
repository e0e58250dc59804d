/*
 * Draws a colour swatch, a grouped bar chart and a pie with QPainter. The setters of both charts
 * store into vectors sized by SetSize or SetSliceCount, ignore indexes outside them and ask for a
 * repaint, so the size has to be set first. Nothing derived is kept: the bar chart works out its
 * scale from the values at each paint, and the pie its angles. A shared colour list gives the
 * starting colours.
 */
#include "baseui/ui/controls/charts.h"

#include <QPainter>
#include <cmath>
#include <cstdio>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

namespace {

constexpr COLORREF kChartColors[] = {
    RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(0, 0, 128),   RGB(128, 0, 0),
    RGB(0, 128, 0),   RGB(128, 128, 0), RGB(128, 0, 128), RGB(0, 128, 128),
};

// Pixels between a group's end tick and the next group's label.
constexpr int kTickClearance = 3;

// %g keeps six significant digits and drops trailing zeros: 0.5 gives 0.5, 1234567 gives
// 1.23457e+06.
QString GraphNumber(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return QString::fromLatin1(buffer);
}

}  // namespace

COLORREF ChartColor(int index) {
  constexpr int n = static_cast<int>(sizeof kChartColors / sizeof kChartColors[0]);
  // The second remainder brings negative indexes into the list too: 12 gives 0, and -1 gives (-1 +
  // 12) % 12 = 11.
  return kChartColors[((index % n) + n) % n];
}

// --- CColorStatic -----------------------------------------------------------

CColorStatic::CColorStatic(COLORREF color, QWidget* parent) : QFrame(parent), color_(color) {}

void CColorStatic::SetColor(COLORREF color) {
  color_ = color;
  update();
}

void CColorStatic::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (color_ == 0) return;
  QPainter p(this);
  p.fillRect(contentsRect(), ToQColor(color_));
}

// --- scale ------------------------------------------------------------------

double GraphGridStep(double range) {
  // Written as a negation so that a NaN range also gives 0.
  if (!(range > 0)) return 0;
  int exponent = static_cast<int>(std::floor(std::log10(range)));
  double mantissa = range / std::pow(10.0, exponent);
  // Rounding in log10 and pow can leave the mantissa just outside 1 to 10 near a power of ten; it
  // is brought back so that the leading digit is right.
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  } else if (mantissa < 1) {
    mantissa *= 10;
    --exponent;
  }
  // The small subtraction keeps a mantissa that is a hair above a whole number from going up a
  // step: 3.0000000001 stays 3, 3.7 becomes 4.
  const double lead = std::ceil(mantissa - 1e-9);
  return lead * std::pow(10.0, exponent) / 10;
}

GraphScale ComputeGraphScale(const std::vector<double>& values) {
  GraphScale s;
  if (values.empty()) return s;
  s.max = values[0];
  s.min = values[0];
  for (double v : values) {
    s.max = std::max(s.max, v);
    s.min = std::min(s.min, v);
  }
  // Measured from zero, not between the extremes: 5 and 8 give 8, while 30 and -7 give 37 and so a
  // step of 4.
  s.range = (s.max > 0 ? s.max : 0) + (s.min < 0 ? -s.min : 0);
  s.step = GraphGridStep(s.range);
  // With all values 0 the step is 0 and the loops below would never end.
  if (s.step <= 0) return s;
  // The tolerance saves a line that falls on an extreme: with values 0.3 and -0.7 the step is 0.1,
  // and 3 * 0.1 comes out slightly above 0.3.
  const double eps = s.step * 1e-9;
  for (int k = 1; k * s.step <= s.max + eps; ++k) s.lines.push_back(k * s.step);
  for (int k = 1; - k * s.step >= s.min - eps; ++k) s.lines.push_back(-k * s.step);
  return s;
}

// --- CGraph -----------------------------------------------------------------

CGraph::CGraph(QWidget* parent) : QFrame(parent) {}

void CGraph::SetSize(int series, int points) {
  series_ = std::max(0, series);
  points_ = std::max(0, points);
  // One series after another: with 3 points, point 2 of series 1 is at 1 * 3 + 2 = 5.
  values_.assign(static_cast<std::size_t>(series_ * points_), 0.0);
  colors_.clear();
  for (int i = 0; i < series_; ++i) colors_.push_back(ChartColor(i));
  labels_.assign(static_cast<std::size_t>(points_), QString());
  update();
}

void CGraph::SetValue(int series, int point, double value) {
  if (series < 0 || series >= series_ || point < 0 || point >= points_) return;
  values_[static_cast<std::size_t>(series * points_ + point)] = value;
  update();
}

double CGraph::GetValue(int series, int point) const {
  if (series < 0 || series >= series_ || point < 0 || point >= points_) return 0;
  return values_[static_cast<std::size_t>(series * points_ + point)];
}

void CGraph::SetSeriesColor(int series, COLORREF color) {
  if (series < 0 || series >= series_) return;
  colors_[static_cast<std::size_t>(series)] = color;
  update();
}

COLORREF CGraph::GetSeriesColor(int series) const {
  return series >= 0 && series < series_ ? colors_[static_cast<std::size_t>(series)] : 0;
}

void CGraph::SetLabel(int point, const QString& text) {
  if (point < 0 || point >= points_) return;
  labels_[static_cast<std::size_t>(point)] = text;
  update();
}

void CGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool dark = IsDarkScheme();
  const QColor bk = dark ? QColor(Qt::black) : palette().color(QPalette::Button);
  const QColor ink = dark ? scheme::kDarkStaticText : palette().color(QPalette::ButtonText);
  const QColor lines = dark ? scheme::kLineGrey : palette().color(QPalette::Dark);
  p.fillRect(rect(), bk);
  if (series_ < 1 || points_ < 1) return;
  QFont small = font();
  small.setPixelSize(8);
  small.setWeight(QFont::Thin);
  p.setFont(small);
  const QFontMetrics fm(small);
  const int textH = fm.height();

  const GraphScale s = ComputeGraphScale(values_);
  const int axis = 4 + std::max(fm.horizontalAdvance(GraphNumber(s.max)),
                                fm.horizontalAdvance(GraphNumber(s.min)));
  // Whole pixels: with 269 left for 4 points a group is 67 wide, the gap 3 and, for two series, a
  // bar (67 - 6) / 2 = 30, so the bars end at 63.
  const int group = (width() - axis - 1) / points_;
  const int gap = group / 20;
  const int bar = (group - group / 10) / series_;
  const int drawH = height() - textH - 3;
  double scale = 0;
  int zeroY = drawH / 2;
  if (s.range > 0) {
    // Half a text line stays free at the top for the highest number. With textH 10, drawH 105 and
    // values 30 and -20 the scale is 100 / 50 = 2 pixels, zero lies at 5 + 60 = 65 and the lowest
    // bar ends at 105.
    scale = (drawH - textH / 2.0) / s.range;
    zeroY = textH / 2 + static_cast<int>(std::lround(std::max(s.max, 0.0) * scale));
  }
  p.setPen(lines);
  for (double v : s.lines) {
    const int y = zeroY - static_cast<int>(std::lround(v * scale));
    p.drawLine(axis, y, width() - 1, y);
    p.setPen(ink);
    p.drawText(QRect(0, y - textH / 2, axis - 2, textH), Qt::AlignRight | Qt::AlignVCenter,
               GraphNumber(v));
    p.setPen(lines);
  }
  p.drawLine(axis, textH / 2, axis, drawH);
  p.drawLine(axis - 2, zeroY, width() - 1, zeroY);
  for (int point = 0; point < points_; ++point) {
    const int left = axis + point * group;
    int lowest = zeroY;
    for (int series = 0; series < series_; ++series) {
      const double v = GetValue(series, point);
      const int top = zeroY - static_cast<int>(std::lround(v * scale));
      const int x = left + gap + series * bar;
      // QRect takes both corners as inside, hence bar - 1, and a value of 0 still shows as a bar
      // one pixel high.
      p.fillRect(QRect(QPoint(x, std::min(top, zeroY)), QPoint(x + bar - 1, std::max(top, zeroY))),
                 ToQColor(colors_[static_cast<std::size_t>(series)]));
      lowest = std::max(lowest, top);
    }
    p.setPen(lines);
    p.drawLine(left + group, zeroY - 4, left + group, zeroY + 4);
    // The label starts clear of the tick ending the group before and stands
    // below the group's bars, so neither a tick nor a bar going down covers it.
    const int labelTop = std::min(lowest, height() - textH) + 1;
    const int labelLeft = left + kTickClearance;
    p.setPen(ink);
    p.drawText(QRect(labelLeft, labelTop, group - (labelLeft - left), textH),
               Qt::AlignLeft | Qt::AlignTop, labels_[static_cast<std::size_t>(point)]);
  }
}

// --- CPie -------------------------------------------------------------------

CPie::CPie(QWidget* parent) : QFrame(parent) {}

void CPie::SetSliceCount(int count) {
  count = std::clamp(count, 0, kMaxSlices);
  values_.assign(static_cast<std::size_t>(count), 0.0);
  colors_.clear();
  for (int i = 0; i < count; ++i) colors_.push_back(ChartColor(i));
  update();
}

void CPie::SetValue(int slice, double value) {
  if (slice < 0 || slice >= SliceCount()) return;
  values_[static_cast<std::size_t>(slice)] = value;
  update();
}

void CPie::SetSliceColor(int slice, COLORREF color) {
  if (slice < 0 || slice >= SliceCount()) return;
  colors_[static_cast<std::size_t>(slice)] = color;
  update();
}

COLORREF CPie::GetSliceColor(int slice) const {
  return slice >= 0 && slice < SliceCount() ? colors_[static_cast<std::size_t>(slice)] : 0;
}

std::vector<CPie::Span> CPie::Spans() const {
  std::vector<Span> spans;
  double sum = 0;
  for (double v : values_)
    if (v > 0) sum += v;
  // Without a positive value there is nothing to divide by, and no pie.
  if (sum <= 0) return spans;
  constexpr double kTurn = 6.2831853072;
  double angle = 0;
  for (int i = 0; i < SliceCount(); ++i) {
    const double v = values_[static_cast<std::size_t>(i)];
    if (v <= 0) continue;
    const double sweep = v / sum * kTurn;
    // Both edges are rounded from the running angle and the span is their difference, so
    // neighbours meet and the circle closes: seven equal slices get six spans of 823 and one of
    // 822, 5760 in all, where seven rounded spans would make 5761.
    const int start = static_cast<int>(std::lround(angle * 180 / M_PI * 16));
    const int end = static_cast<int>(std::lround((angle + sweep) * 180 / M_PI * 16));
    spans.push_back({i, start, end - start});
    angle += sweep;
  }
  return spans;
}

void CPie::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Smoothed edges need a pixel inside the control, or the pie looks cut
  // flat where it touches the sides.
  const QRectF r = QRectF(contentsRect()).adjusted(1, 1, -1, -1);
  for (const Span& s : Spans()) {
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(colors_[static_cast<std::size_t>(s.slice)]));
    p.drawPie(r, s.start, s.span);
  }
}
