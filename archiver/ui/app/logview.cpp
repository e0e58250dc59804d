#include "archiver/ui/app/logview.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace backup {

CChildView::CChildView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setAccessibleName(QStringLiteral("Dziennik"));
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

int CChildView::LineHeight() const { return fontMetrics().lineSpacing(); }
int CChildView::CharWidth() const { return std::max(1, fontMetrics().averageCharWidth()); }

void CChildView::UpdateRanges() {
  const int lines = static_cast<int>(lines_.Lines().size());
  const int page = std::max(1, viewport()->height() / LineHeight());
  verticalScrollBar()->setRange(0, std::max(0, lines - page));
  verticalScrollBar()->setPageStep(page);
  const int columns = std::max(1, viewport()->width() / CharWidth());
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(lines_.Longest()) - columns + 1));
  horizontalScrollBar()->setPageStep(columns);
}

void CChildView::AddText(const std::string& text) {
  lines_.AddText(text);
  UpdateRanges();
  // The newest line comes into view; a view scrolled further down stays.
  verticalScrollBar()->setValue(std::max(verticalScrollBar()->value(), verticalScrollBar()->maximum()));
  viewport()->repaint();
}

void CChildView::Clear() {
  lines_.Clear();
  UpdateRanges();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->repaint();
}

void CChildView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int x = -horizontalScrollBar()->value() * CharWidth();
  const int h = LineHeight();
  int y = fontMetrics().ascent();
  const auto& lines = lines_.Lines();
  for (std::size_t i = static_cast<std::size_t>(verticalScrollBar()->value()); i < lines.size(); ++i) {
    if (y - h > viewport()->height()) break;
    painter.drawText(x, y, QString::fromStdString(lines[i]));
    y += h;
  }
}

void CChildView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  QScrollBar* v = verticalScrollBar();
  const bool atNewest = v->value() >= v->maximum();
  UpdateRanges();
  if (size() == shownSize_) {
    // Only a scroll bar came or went: a log following its newest line goes on.
    if (atNewest) v->setValue(v->maximum());
    return;
  }
  shownSize_ = size();
  // Every resize of the view goes back to the top left.
  v->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void CChildView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_End: v->setValue(v->maximum()); break;
    case Qt::Key_Home: v->setValue(0); break;
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  viewport()->update();
}

}  // namespace backup
