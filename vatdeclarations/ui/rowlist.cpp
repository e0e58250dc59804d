#include "vatdeclarations/ui/rowlist.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

CaptionedRowList::CaptionedRowList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          [this] { viewport()->update(); });
}

void CaptionedRowList::SetColumns(std::vector<Column> columns) {
  columns_ = std::move(columns);
  viewport()->update();
}

void CaptionedRowList::SetRowCount(int rows) {
  rows_ = std::max(0, rows);
  if (current_ >= rows_) current_ = rows_ - 1;
  UpdateScrollBar();
  viewport()->update();
}

void CaptionedRowList::SetCurrentRow(int row) {
  if (row < -1 || row >= rows_) return;
  current_ = row;
  if (row >= 0) {
    QScrollBar* bar = verticalScrollBar();
    const int visible = std::max(1, viewport()->height() / RowHeight());
    if (row < bar->value()) bar->setValue(row);
    if (row >= bar->value() + visible) bar->setValue(row - visible + 1);
  }
  viewport()->update();
}

int CaptionedRowList::RowHeight() const {
  // 8 vertical dialog units: the line height of the font.
  return std::max(fontMetrics().height(), 8);
}

std::pair<int, int> CaptionedRowList::ColumnEdges(int column) const {
  const QWidget* caption = columns_[static_cast<std::size_t>(column)].caption;
  if (!caption || !caption->parentWidget()) return {0, 0};
  const QPoint left = viewport()->mapFrom(window(), caption->mapTo(window(), QPoint(0, 0)));
  return {left.x(), left.x() + caption->width()};
}

std::vector<int> CaptionedRowList::Separators() const {
  std::vector<int> out;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i)
    out.push_back(
        (ColumnEdges(static_cast<int>(i)).second + ColumnEdges(static_cast<int>(i + 1)).first) / 2);
  return out;
}

QColor CaptionedRowList::SeparatorColor() const {
  return GetColorScheme() == 2 ? scheme::kLineGrey : palette().color(QPalette::Mid);
}

void CaptionedRowList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  const int h = RowHeight();
  const int first = verticalScrollBar()->value();
  const std::vector<int> separators = Separators();
  p.setPen(QPen(SeparatorColor(), 1));
  for (int x : separators) p.drawLine(x, 0, x, viewport()->height());
  for (int row = first, y = 0; row < rows_ && y < viewport()->height(); ++row, y += h) {
    const bool selected = row == current_;
    if (selected)
      p.fillRect(QRect(0, y, viewport()->width(), h), palette().color(QPalette::Highlight));
    p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    for (std::size_t c = 0; c < columns_.size() && text_; ++c) {
      const auto [left, right] = ColumnEdges(static_cast<int>(c));
      const QRect cell(left + 2, y, right - left - 4, h);
      p.save();
      p.setClipRect(cell);
      p.drawText(cell, static_cast<int>(columns_[c].alignment | Qt::AlignVCenter),
                 text_(row, static_cast<int>(c)));
      p.restore();
    }
    if (selected && hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
      p.drawRect(QRect(0, y, viewport()->width() - 1, h - 1));
    }
  }
}

void CaptionedRowList::mousePressEvent(QMouseEvent* event) {
  const int row =
      verticalScrollBar()->value() + static_cast<int>(event->position().y()) / RowHeight();
  if (row < rows_) SetCurrentRow(row);
  QAbstractScrollArea::mousePressEvent(event);
}

void CaptionedRowList::keyPressEvent(QKeyEvent* event) {
  const int page = std::max(1, viewport()->height() / RowHeight());
  int row = current_;
  switch (event->key()) {
    case Qt::Key_Up:
      row = std::max(0, row - 1);
      break;
    case Qt::Key_Down:
      row = std::min(rows_ - 1, row + 1);
      break;
    case Qt::Key_PageUp:
      row = std::max(0, row - page);
      break;
    case Qt::Key_PageDown:
      row = std::min(rows_ - 1, row + page);
      break;
    case Qt::Key_Home:
      row = rows_ ? 0 : -1;
      break;
    case Qt::Key_End:
      row = rows_ - 1;
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  SetCurrentRow(row);
}

void CaptionedRowList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

void CaptionedRowList::UpdateScrollBar() {
  const int visible = std::max(1, viewport()->height() / RowHeight());
  verticalScrollBar()->setRange(0, std::max(0, rows_ - visible));
  verticalScrollBar()->setPageStep(visible);
}
