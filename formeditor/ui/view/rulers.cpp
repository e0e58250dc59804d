/*
 * Paints the two millimetre rulers. Both read scale and scroll offset from the view at each paint
 * and keep no copy, so they need a repaint whenever either changes. RulerTicks yields the marks
 * and DrawRulerDigits their numbers; the vertical ruler is the same drawing with the axes
 * exchanged.
 */
#include "formeditor/ui/view/rulers.h"

#include <QPainter>

#include "formeditor/ui/view/dravview.h"
#include "formeditor/view/ruler.h"

namespace dravel {

void DrawRulerDigits(QPainter& painter, int value, int x, int y, bool vertical) {
  painter.save();
  painter.setPen(Qt::black);
  // Plotted cell by cell, so the digits do not depend on any font.
  for (auto [px, py] : RulerDigitPixels(value, x, y, vertical)) painter.drawPoint(px, py);
  painter.restore();
}

namespace {

void PrepareRuler(QWidget& ruler) {
  ruler.setAutoFillBackground(true);
  QPalette white = ruler.palette();
  white.setColor(QPalette::Window, Qt::white);
  ruler.setPalette(white);
}

}  // namespace

CHMetric::CHMetric(CDravView& view) : QWidget(&view), view_(view) { PrepareRuler(*this); }

void CHMetric::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  const int h = height();
  painter.drawLine(0, 0, 0, h);
  for (const RulerTick& t : RulerTicks(view_.Scale(), view_.HOffset(), view_.VisibleWidthMm(), h)) {
    painter.drawLine(t.pixel, t.from, t.pixel, h);
    // A negative number marks a tick without a label; digits start 2 pixels past their tick.
    if (t.number >= 0) DrawRulerDigits(painter, t.number, t.pixel + 2, 1, false);
  }
  painter.drawLine(0, h - 1, width(), h - 1);
}

CVMetric::CVMetric(CDravView& view) : QWidget(&view), view_(view) { PrepareRuler(*this); }

void CVMetric::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  const int w = width();
  painter.drawLine(0, 0, w, 0);
  for (const RulerTick& t : RulerTicks(view_.Scale(), view_.VOffset(), view_.VisibleHeightMm(), w)) {
    painter.drawLine(t.from, t.pixel, w, t.pixel);
    if (t.number >= 0) DrawRulerDigits(painter, t.number, 1, t.pixel + 2, true);
  }
  painter.drawLine(w - 1, 0, w - 1, height());
}

}  // namespace dravel
