/*
 * Shows a read-only list whose row contents are drawn by a callback, while the widget handles
 * backgrounds, scrolling, selection and separators. The scroll bar counts whole rows, so its value
 * is the index of the first visible row, and painting and mouse hits both start from it. Clicks
 * and keys end in SetCurrentRow, which keeps the row in range, scrolls it into view and emits the
 * signal.
 */
#include "vatdeclarations/ui/info/inforowlist.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

InfoRowList::InfoRowList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
}

void InfoRowList::SetLinesPerRow(int lines) {
  lines_ = std::clamp(lines, 1, 2);
  UpdateScrollBar();
  viewport()->update();
}

void InfoRowList::SetSeparators(std::vector<int> xs) {
  separators_ = std::move(xs);
  viewport()->update();
}

// Keeps the current row valid: with row 4 current, 3 rows make it 2 and no rows make it -1.
// Filling an empty list selects row 0. No currentRowChanged is emitted here, so the caller must
// refresh what depends on the row.
void InfoRowList::SetRowCount(int rows) {
  rows_ = std::max(0, rows);
  if (current_ >= rows_) current_ = rows_ - 1;
  if (current_ < 0 && rows_ > 0) current_ = 0;
  UpdateScrollBar();
  viewport()->update();
}

void InfoRowList::SetCurrentRow(int row) {
  if (rows_ == 0) return;
  row = std::clamp(row, 0, rows_ - 1);
  if (row == current_) return;
  current_ = row;
  const int h = RowHeight();
  const int top = verticalScrollBar()->value();
  const int visible = std::max(1, viewport()->height() / h);
  // Scrolls only as far as needed: with 5 visible rows from 0, selecting row 7 sets the top to 3,
  // which shows rows 3 to 7.
  if (row < top)
    verticalScrollBar()->setValue(row);
  else if (row >= top + visible)
    verticalScrollBar()->setValue(row - visible + 1);
  viewport()->update();
  emit currentRowChanged(row);
}

int InfoRowList::LineHeight() const { return fontMetrics().height() + 1; }

// Two-line rows get 2 extra pixels: a line height of 17 gives rows of 36.
int InfoRowList::RowHeight() const { return LineHeight() * lines_ + (lines_ > 1 ? 2 : 0); }

QSize InfoRowList::sizeHint() const { return QSize(300, RowHeight() * 6 + 2 * frameWidth()); }

void InfoRowList::SetDifference(bool on) {
  difference_ = on;
  viewport()->update();
}

// The difference colour wins over the banding, so it covers every row.
QColor InfoRowList::Background(int row) const {
  const bool dark = GetColorScheme() == 2;
  if (difference_) return dark ? ToQColor(GetSchemeShade()) : QColor(255, 192, 192);
  if (Banded(row)) return dark ? QColor(0, 48, 48) : QColor(192, 255, 255);
  return dark ? scheme::kDarkEditBk : palette().color(QPalette::Base);
}

QColor InfoRowList::TextColor(int row) const {
  if (GetColorScheme() == 2) return Qt::white;
  // The coloured backgrounds are fixed, so their text is fixed black too and doesn't follow the
  // palette.
  return Banded(row) || difference_ ? Qt::black : palette().color(QPalette::Text);
}

QColor InfoRowList::LineColor() const {
  return GetColorScheme() == 2 ? scheme::kLineGrey : palette().color(QPalette::Dark);
}

// The last scroll position still fills the view: 20 rows with 6 visible give the range 0 to 14.
void InfoRowList::UpdateScrollBar() {
  const int visible = std::max(1, viewport()->height() / std::max(1, RowHeight()));
  verticalScrollBar()->setRange(0, std::max(0, rows_ - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
}

void InfoRowList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  // The whole area is filled first, as the rows may end above the bottom edge.
  p.fillRect(area, difference_ ? Background(0)
                   : GetColorScheme() == 2 ? scheme::kDarkEditBk
                                           : palette().color(QPalette::Base));
  const int h = RowHeight();
  const int first = verticalScrollBar()->value();
  for (int row = first, y = 0; row < rows_ && y < area.height(); ++row, y += h) {
    const QRect rect(0, y, area.width(), h);
    p.fillRect(rect, Background(row));
    p.setPen(TextColor(row));
    if (painter_) {
      // The state is saved around the callback so that its pen, font or clipping can't leak into
      // the next rows.
      p.save();
      painter_(p, row, rect);
      p.restore();
    }
    if (row == current_ && hasFocus()) {
      QPen focus(palette().color(QPalette::Highlight));
      focus.setStyle(Qt::DotLine);
      p.setPen(focus);
      // An outline drawn by drawRect extends one pixel past the rectangle, hence the reduction.
      p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
  }
  p.setPen(LineColor());
  for (int x : separators_) {
    // A negative position counts from the right edge: -80 in a width of 300 draws at 220.
    const int at = x < 0 ? area.width() + x : x;
    p.drawLine(at, 0, at, area.height());
  }
}

void InfoRowList::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // With the top row 3 and rows 17 high, a click at y = 40 gives 3 + 2 = 5. Clicks below the last
  // row only take the focus.
  const int row = verticalScrollBar()->value() + event->pos().y() / std::max(1, RowHeight());
  if (row < rows_) SetCurrentRow(row);
}

// The steps may leave the range, since SetCurrentRow clamps them: Up on row 0 asks for -1 and
// changes nothing.
void InfoRowList::keyPressEvent(QKeyEvent* event) {
  const int page = std::max(1, viewport()->height() / std::max(1, RowHeight()));
  switch (event->key()) {
    case Qt::Key_Up:
      SetCurrentRow(current_ - 1);
      break;
    case Qt::Key_Down:
      SetCurrentRow(current_ + 1);
      break;
    case Qt::Key_PageUp:
      SetCurrentRow(current_ - page);
      break;
    case Qt::Key_PageDown:
      SetCurrentRow(current_ + page);
      break;
    case Qt::Key_Home:
      SetCurrentRow(0);
      break;
    case Qt::Key_End:
      SetCurrentRow(rows_ - 1);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
}

// The height decides how many rows fit, so the range and page step are recomputed.
void InfoRowList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

// The dotted frame depends on the focus, so gaining or losing it needs a repaint.
void InfoRowList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void InfoRowList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
