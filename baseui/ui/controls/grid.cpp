#include "baseui/ui/controls/grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

CGrid::CGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  widths_.assign(2, 50);
  styles_.assign(2, kLeft);
  columnVisible_.assign(2, true);
  rowVisible_.assign(2, true);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Vertical, action); });
}

bool CGrid::SetSize(int rows, int columns, int fixedColumns) {
  if (rows > kMaxSize || columns > kMaxSize || rows < 1 || columns < 1) return false;
  rows_ = rows;
  columns_ = columns;
  fixedColumns_ = std::clamp(fixedColumns, 0, columns - 1);
  cells_.assign(static_cast<std::size_t>(rows * columns), QString());
  widths_.assign(static_cast<std::size_t>(columns), 50);
  styles_.assign(static_cast<std::size_t>(columns), kLeft);
  columnVisible_.assign(static_cast<std::size_t>(columns), true);
  rowVisible_.assign(static_cast<std::size_t>(rows), true);
  Layout();
  return true;
}

void CGrid::CreateInDialog(QWidget* dialog, int ctrlId, const QRect& rect) {
  setParent(dialog);
  SetCtrlId(this, ctrlId);
  if (!rect.isEmpty()) setGeometry(rect);
  setFont(dialog ? dialog->font() : font());
  Layout();
  show();
}

void CGrid::SetCellText(int row, int column, const QString& text) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || cells_.empty()) return;
  cells_[static_cast<std::size_t>(row * columns_ + column)] = text;
  const QRect r = CellRect(row, column);
  if (!r.isEmpty()) viewport()->update(r.adjusted(0, 0, 1, 1));
}

QString CGrid::GetCellText(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || cells_.empty()) return {};
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

void CGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= columns_) return;
  widths_[static_cast<std::size_t>(column)] = width;
  Layout();
}

void CGrid::SetColumnStyle(int column, int style) {
  if (column < 0 || column >= columns_) return;
  styles_[static_cast<std::size_t>(column)] = style;
  Layout();
}

void CGrid::SetColumnFlag(int column, bool visible) {
  if (column < 0 || column >= columns_) return;
  columnVisible_[static_cast<std::size_t>(column)] = visible;
  Layout();
}

void CGrid::SetRowFlag(int row, bool visible) {
  if (row < 0 || row >= rows_) return;
  rowVisible_[static_cast<std::size_t>(row)] = visible;
  Layout();
}

bool CGrid::SetRowHeight(int row, int height) {
  if (row != 0) return false;
  headerHeight_ = height;
  Layout();
  return true;
}

int CGrid::ColumnWidthPx(int column) const {
  if (!columnVisible_[static_cast<std::size_t>(column)]) return 0;
  return DialogUnits::Of(font()).X(widths_[static_cast<std::size_t>(column)]);
}

int CGrid::RowHeightPx(int row) const {
  if (!rowVisible_[static_cast<std::size_t>(row)]) return 0;
  const DialogUnits du = DialogUnits::Of(font());
  if (row == 0 && headerHeight_ > 0) return du.Y(headerHeight_);
  return du.Y(8) * 6 / 5;
}

int CGrid::ColumnLeft(int column) const {
  int x = 0;
  for (int c = 0; c < column; ++c)
    if (ColumnWidthPx(c) > 0) x += ColumnWidthPx(c) + 1;
  return x;
}

void CGrid::ShowColumnsWhole(bool on) {
  columnsWhole_ = on;
  updateGeometry();
}

QSize CGrid::sizeHint() const {
  QSize size = QAbstractScrollArea::sizeHint();
  if (columnsWhole_) size.setWidth(minimumSizeHint().width());
  return size;
}

QSize CGrid::minimumSizeHint() const {
  QSize size = QAbstractScrollArea::minimumSizeHint();
  if (!columnsWhole_) return size;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  size.setWidth(std::max(size.width(), ColumnLeft(columns_) + 2 * frameWidth() + bar));
  return size;
}

int CGrid::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < row; ++r)
    if (RowHeightPx(r) > 0) y += RowHeightPx(r) + 1;
  return y;
}

int CGrid::LastFirstColumn() const {
  const int area = viewport()->width() - ColumnLeft(fixedColumns_);
  int used = 0;
  int first = columns_;
  for (int c = columns_ - 1; c >= fixedColumns_; --c) {
    const int w = ColumnWidthPx(c) > 0 ? ColumnWidthPx(c) + 1 : 0;
    if (used + w > area) break;
    used += w;
    first = c;
  }
  return std::max(first == columns_ ? columns_ - 1 : first, fixedColumns_);
}

int CGrid::LastFirstRow() const {
  const int area = viewport()->height() - RowTop(1);
  int used = 0;
  int first = rows_;
  for (int r = rows_ - 1; r >= 1; --r) {
    const int h = RowHeightPx(r) > 0 ? RowHeightPx(r) + 1 : 0;
    if (used + h > area) break;
    used += h;
    first = r;
  }
  return std::max(first == rows_ ? rows_ - 1 : first, 1);
}

int CGrid::ColumnsPerPage() const {
  const int area = viewport()->width() - ColumnLeft(fixedColumns_);
  int used = 0;
  int n = 0;
  for (int c = firstColumn_; c < columns_; ++c) {
    used += ColumnWidthPx(c) + 1;
    if (used > area) break;
    ++n;
  }
  return std::max(1, n);
}

int CGrid::RowsPerPage() const {
  const int area = viewport()->height() - RowTop(1);
  int used = 0;
  int n = 0;
  for (int r = firstRow_; r < rows_; ++r) {
    used += RowHeightPx(r) + 1;
    if (used > area) break;
    ++n;
  }
  return std::max(1, n);
}

void CGrid::Layout() {
  firstColumn_ = std::min(fixedColumns_, columns_ - 1);
  firstRow_ = std::min(1, rows_ - 1);
  hRange_ = ColumnLeft(LastFirstColumn()) - ColumnLeft(fixedColumns_);
  vRange_ = RowTop(LastFirstRow()) - RowTop(1);
  SyncBars();
  updateGeometry();
  viewport()->update();
}

void CGrid::SyncBars() {
  const QSignalBlocker hb(horizontalScrollBar());
  const QSignalBlocker vb(verticalScrollBar());
  horizontalScrollBar()->setRange(0, std::max(0, hRange_));
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - ColumnLeft(fixedColumns_)));
  horizontalScrollBar()->setValue(ColumnLeft(firstColumn_) - ColumnLeft(fixedColumns_));
  verticalScrollBar()->setRange(0, std::max(0, vRange_));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height() - RowTop(1)));
  verticalScrollBar()->setValue(RowTop(firstRow_) - RowTop(1));
}

void CGrid::ScrollColumns(int n) {
  const int last = LastFirstColumn();
  const int target = std::clamp(firstColumn_ + n, fixedColumns_, std::max(fixedColumns_, last));
  if (target == firstColumn_) return;
  firstColumn_ = target;
  SyncBars();
  viewport()->update();
}

void CGrid::ScrollRows(int n) {
  const int last = LastFirstRow();
  const int target = std::clamp(firstRow_ + n, 1, std::max(1, last));
  if (target == firstRow_) return;
  firstRow_ = target;
  SyncBars();
  viewport()->update();
}

void CGrid::OnBarAction(Qt::Orientation orientation, int action) {
  const bool h = orientation == Qt::Horizontal;
  QScrollBar* bar = h ? horizontalScrollBar() : verticalScrollBar();
  const int page = h ? ColumnsPerPage() : RowsPerPage();
  int step = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      step = 1;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      step = -1;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      step = page;
      break;
    case QAbstractSlider::SliderPageStepSub:
      step = -page;
      break;
    case QAbstractSlider::SliderToMinimum:
      step = -kMaxSize;
      break;
    case QAbstractSlider::SliderToMaximum:
      step = kMaxSize;
      break;
    default:
      break;  // dragging the thumb is not followed
  }
  if (h)
    ScrollColumns(step);
  else
    ScrollRows(step);
  bar->setSliderPosition(h ? ColumnLeft(firstColumn_) - ColumnLeft(fixedColumns_)
                           : RowTop(firstRow_) - RowTop(1));
}

QRect CGrid::RawCellRect(int row, int column) const {
  int x = ColumnLeft(column);
  int y = RowTop(row);
  if (column >= fixedColumns_) x -= ColumnLeft(firstColumn_) - ColumnLeft(fixedColumns_);
  if (row >= 1) y -= RowTop(firstRow_) - RowTop(1);
  return QRect(x, y, ColumnWidthPx(column), RowHeightPx(row));
}

QRect CGrid::CellRect(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
  const QRect r = RawCellRect(row, column);
  if (r.isEmpty()) return {};
  const int left = column >= fixedColumns_ ? ColumnLeft(fixedColumns_) : 0;
  const int top = row >= 1 ? RowTop(1) : 0;
  const QRect area(QPoint(left, top), QPoint(viewport()->width() - 1, viewport()->height() - 1));
  return area.contains(r) ? r : QRect();
}

void CGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const bool dark = IsDarkScheme();
  if (dark) p.fillRect(viewport()->rect(), Qt::black);
  if (cells_.empty()) return;
  p.setFont(font());
  const int fixedRight = ColumnLeft(fixedColumns_);
  const int headerBottom = RowTop(1);
  const QRect vp = viewport()->rect();
  for (int row = 0; row < rows_; ++row) {
    if (RowHeightPx(row) == 0) continue;
    for (int column = 0; column < columns_; ++column) {
      if (ColumnWidthPx(column) == 0) continue;
      const QRect r = RawCellRect(row, column);
      const QRect area(
          QPoint(column >= fixedColumns_ ? fixedRight : 0, row >= 1 ? headerBottom : 0),
          vp.bottomRight());
      const QRect withLines = r.adjusted(0, 0, 1, 1);
      if (!withLines.intersects(area)) continue;
      p.save();
      p.setClipRect(area);
      const bool fixed = row == 0 || column < fixedColumns_;
      QColor bk, ink, line;
      if (fixed) {
        bk = dark ? QColor(20, 20, 20) : palette().color(QPalette::Button);
        ink = dark ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
        line = dark ? scheme::kLineGrey : QColor(Qt::black);
      } else {
        bk = dark ? QColor(Qt::black) : palette().color(QPalette::Base);
        ink = dark ? scheme::kDarkStaticText : palette().color(QPalette::Text);
        line = dark ? QColor(64, 64, 64) : QColor(192, 192, 192);
      }
      p.fillRect(r, bk);
      p.setPen(line);
      p.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
      p.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
      p.setPen(ink);
      const int style = styles_[static_cast<std::size_t>(column)];
      Qt::Alignment align = style == kRight    ? Qt::AlignRight
                            : style == kCentre ? Qt::AlignHCenter
                                               : Qt::AlignLeft;
      const QRect textRect = r.adjusted(2, 0, -2, 0);
      if (row == 0)
        p.drawText(textRect, align | Qt::AlignTop | Qt::TextWordWrap, GetCellText(row, column));
      else
        p.drawText(textRect, align | Qt::AlignVCenter | Qt::TextSingleLine,
                   GetCellText(row, column));
      p.restore();
    }
  }
}

void CGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
      ScrollRows(-RowsPerPage());
      break;
    case Qt::Key_PageDown:
      ScrollRows(RowsPerPage());
      break;
    case Qt::Key_Home:
      ScrollRows(-kMaxSize);
      break;
    case Qt::Key_End:
      ScrollRows(kMaxSize);
      break;
    case Qt::Key_Up:
      ScrollRows(-1);
      break;
    case Qt::Key_Down:
      ScrollRows(1);
      break;
    case Qt::Key_Left:
      ScrollColumns(-1);
      break;
    case Qt::Key_Right:
      ScrollColumns(1);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void CGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Layout();
}
