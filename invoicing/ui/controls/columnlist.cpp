/*
 * Draws multi-column lists by hand on top of QListWidget, with a separate widget for the titles.
 * Layout turns dialog-unit widths into pixel edges kept in columns_; the header, the delegate and
 * DrawCell read the same edges, which keeps titles, separators and cells in line. A subclass
 * supplies the row contents through PaintItem, which the delegate calls once the background is
 * filled. Setting columns, changing a title or changing the font runs Layout again.
 */
#include "invoicing/ui/controls/columnlist.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

using namespace scheme;

namespace {

class ColumnDelegate : public QStyledItemDelegate {
 public:
  explicit ColumnDelegate(ColumnListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    QColor bk, text;
    ListRowColors(selected, bk, text);
    // The view uses the same painter for the other rows, so the pen changes made here are undone
    // by restore.
    painter->save();
    painter->fillRect(option.rect, bk);
    painter->setPen(text);
    list_->PaintItem(*painter, option.rect, index.row(), selected);
    painter->setPen(ListSeparatorColor());
    // Comparing i + 1 with the size copes with an empty column list, where an unsigned size() - 1
    // would wrap round.
    for (std::size_t i = 0; i + 1 < list_->Columns().size(); ++i) {
      const int x = option.rect.left() + list_->Columns()[i].right + 1;
      painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
    }
    if (option.state & QStyle::State_HasFocus) {
      QPen pen(text);
      pen.setStyle(Qt::DotLine);
      painter->setPen(pen);
      // With a one-pixel pen drawRect reaches one pixel past the given width and height; the -1
      // keeps the frame inside the row.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return QSize(list_->ColumnsWidth(), list_->RowHeight() * list_->ItemRows(index.row()));
  }

 private:
  ColumnListBox* list_;
};

}  // namespace

void ListRowColors(bool selected, QColor& background, QColor& text) {
  if (selected) {
    background = kHighlight;
    text = Qt::white;
  } else if (GetColorScheme() == 2) {
    background = kDarkEditBk;
    text = Qt::white;
  } else {
    background = QColor(255, 255, 255);
    text = Qt::black;
  }
}

QColor ListSeparatorColor() { return GetColorScheme() == 2 ? kLineGrey : QColor(160, 160, 160); }

ColumnListHeader::ColumnListHeader(ColumnListBox* list, QWidget* parent) : QWidget(parent), list_(list) {}

QSize ColumnListHeader::sizeHint() const { return QSize(list_->ColumnsWidth(), fontMetrics().height() + 2); }

void ColumnListHeader::SetTitle(int column, const QString& title) {
  if (column < 0 || column >= static_cast<int>(list_->columns_.size())) return;
  list_->columns_[static_cast<std::size_t>(column)].title = title;
  // A longer title can widen its column and push the later ones to the right, so all edges are
  // worked out again.
  list_->Layout();
}

// Parks each "&&" as a control character while single marks are removed, then turns it into one
// "&": "&Nazwa" gives "Nazwa" and "A && B" gives "A & B".
QString ColumnListHeader::ShownTitle(const QString& title) {
  return QString(title)
      .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove(QLatin1Char('&'))
      .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

void ColumnListHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // Column edges count from the list's viewport, which starts inside its frame, so the titles are
  // shifted by the frame width.
  const int offset = list_->frameWidth();
  for (const ListColumn& c : list_->columns_) {
    QRect r(offset + c.left + 2, 0, c.right - c.left - 3, height());
    const int flags = Qt::AlignVCenter | (c.align == 1 ? Qt::AlignRight : c.align == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    p.drawText(r, flags, ShownTitle(c.title));
  }
}

ColumnListBox::ColumnListBox(QWidget* parent) : QListWidget(parent), header_(new ColumnListHeader(this, parent)) {
  // setItemDelegate does not take ownership; the delegate is freed because its constructor makes
  // the list its parent.
  setItemDelegate(new ColumnDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Items may differ in height, since a subclass can override ItemRows.
  setUniformItemSizes(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetRowHeight(8);
}

void ColumnListBox::SetColumns(std::vector<ListColumn> columns) {
  columns_ = std::move(columns);
  Layout();
}

// Edges are inclusive: columns needing 100 and 60 pixels get 0 to 99 and 100 to 159, the separator
// falls at x = 100 and ColumnsWidth gives 160.
void ColumnListBox::Layout() {
  const DialogUnits du = DialogUnits::Of(this);
  const QFontMetrics titles = fontMetrics();
  int x = 0;
  for (ListColumn& c : columns_) {
    c.left = x;
    // At least as wide as its title, drawn 2 pixels in and 1 before the line.
    x += std::max(du.X(c.width),
                  titles.horizontalAdvance(ColumnListHeader::ShownTitle(c.title)) + 4);
    c.right = x - 1;
  }
  header_->updateGeometry();
  header_->update();
  viewport()->update();
}

int ColumnListBox::ColumnsWidth() const { return columns_.empty() ? 0 : columns_.back().right + 1; }

void ColumnListBox::SetRowHeight(int dialogUnits, int extraPixels) {
  rowHeight_ = DialogUnits::Of(this).Y(dialogUnits) + extraPixels;
  // Makes the view ask the delegate for item sizes again, as they depend on rowHeight_.
  doItemsLayout();
}

int ColumnListBox::ItemRows(int) const { return 1; }

QSize ColumnListBox::sizeHint() const {
  return QSize(ColumnsWidth() + 2 * frameWidth() + 20, rowHeight_ * 8 + 2 * frameWidth());
}

void ColumnListBox::DrawCell(QPainter& painter, const QRect& row, int column, const QString& text, bool elide) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  const ListColumn& c = columns_[static_cast<std::size_t>(column)];
  // The cell is one row high even in a taller item, so drawing further lines needs a row rect
  // moved down.
  QRect r(row.left() + c.left + 2, row.top(), c.right - c.left - 3, rowHeight_);
  const int flags = Qt::AlignVCenter | (c.align == 1 ? Qt::AlignRight : c.align == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  const QString shown = elide ? painter.fontMetrics().elidedText(text, Qt::ElideRight, r.width()) : text;
  painter.drawText(r, flags | Qt::TextSingleLine, shown);
}

void ColumnListBox::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  QColor bk, text;
  ListRowColors(false, bk, text);
  p.fillRect(viewport()->rect(), bk);
  // Separators run over the empty part of the list too.
  p.setPen(ListSeparatorColor());
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i) {
    const int x = columns_[i].right + 1;
    p.drawLine(x, 0, x, viewport()->height());
  }
  // This painter must finish before the base class opens its own on the same viewport and draws
  // the items over the background.
  p.end();
  QListWidget::paintEvent(event);
}

void ColumnListBox::keyPressEvent(QKeyEvent* event) {
  // Returning true from onKey consumes the key; otherwise the list handles it as usual.
  if (onKey && onKey(event->key())) {
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void ColumnListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (onDoubleClick) onDoubleClick();
}

void ColumnListBox::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  // Dialog units and titles are measured in the dialog's font, set later.
  if (event->type() == QEvent::FontChange) Layout();
}

void ColumnListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  header_->update();
}
