/*
 * Draws and drives the lists of classification nodes. Each item stores only a node and whether it
 * is the up item; the delegate fetches code and description from the tree whenever it measures or
 * paints. The column positions are shared by the delegate and the list's own separator line. Keys
 * and double clicks change nothing here but are sent on as signals for the owner to act on.
 */
#include "classbrowse/ui/codelistbox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace classbrowse {
namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kUpRole = Qt::UserRole + 1;
const QColor kUpItemBackground(255, 255, 192);

// The up item's description ends in a colon. Measuring and painting both use this text, so the
// colon is counted in the wrapping.
QString Description(const CodeListBox& list, Node node, bool up) {
  const std::string text = list.Tree().Description(node);
  QString out = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  if (up) out += QLatin1Char(':');
  return out;
}

// Picture 129, a node with children: a small arrow pointing into it.
void DrawChildrenPicture(QPainter& p, const QRect& box, const QColor& colour) {
  // The arrow is sized by the shorter side and centred: a box 12 wide and 16 high gives h = 12 and
  // an arrow 6 wide.
  const int h = qMin(box.height(), box.width());
  const int x = box.left() + (box.width() - h / 2) / 2;
  const int y = box.top() + (box.height() - h) / 2;
  QPainterPath arrow;
  arrow.moveTo(x, y + h / 5);
  arrow.lineTo(x + h / 2, y + h / 2);
  arrow.lineTo(x, y + h - h / 5);
  arrow.closeSubpath();
  p.fillPath(arrow, colour);
}

// Picture 130, the up item: a bent arrow back up.
void DrawUpPicture(QPainter& p, const QRect& box, const QColor& colour) {
  const int s = qMin(box.height(), box.width());
  const int x = box.left() + (box.width() - s) / 2;
  const int y = box.top() + (box.height() - s) / 2;
  // In a small box s / 8 comes to 0, so the pen is kept at one pixel or more.
  QPen pen(colour, qMax(1, s / 8));
  p.setPen(pen);
  p.drawLine(x + s / 3, y + s / 4, x + s / 3, y + s - s / 4);
  p.drawLine(x + s / 3, y + s - s / 4, x + s - s / 6, y + s - s / 4);
  QPainterPath head;
  head.moveTo(x + s / 3 - s / 4, y + s / 4 + s / 5);
  head.lineTo(x + s / 3, y + s / 12);
  head.lineTo(x + s / 3 + s / 4, y + s / 4 + s / 5);
  head.closeSubpath();
  p.fillPath(head, colour);
}

// Holds no item data of its own, only the list, which is also its parent and so deletes it.
class NodeDelegate : public QStyledItemDelegate {
 public:
  explicit NodeDelegate(CodeListBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const ListColumns& c = list_->Columns();
    // The same width as the description box in paint, so the text wraps as it was measured. The
    // minimum of 1 covers a list narrower than its columns.
    const int width = qMax(1, list_->DescriptionRight() - c.descrFrom);
    const QFontMetrics m(list_->font());
    const QString text = Description(*list_, index.data(kNodeRole).toUInt(), index.data(kUpRole).toBool());
    // The rectangle's height of 1 << 20 leaves the wrapped text practically unlimited, so its real
    // height comes back.
    const int height = m.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    // An empty description still gets one line; the 3 extra pixels leave room for the bottom line.
    return QSize(list_->viewport()->width(), qMax(height, m.height()) + 3);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const Node node = index.data(kNodeRole).toUInt();
    const bool up = index.data(kUpRole).toBool();
    const ListColumns& c = list_->Columns();
    const QPalette& pal = option.palette;
    const QRect r = option.rect;
    QColor back = pal.color(QPalette::Base);
    QColor fore = pal.color(QPalette::Text);
    // Selection comes before the up item's own background, so a selected up item still looks
    // selected.
    if (option.state & QStyle::State_Selected) {
      back = pal.color(QPalette::Highlight);
      fore = pal.color(QPalette::HighlightedText);
    } else if (up) {
      back = kUpItemBackground;
      fore = Qt::black;
    }
    p->save();
    p->fillRect(r, back);
    p->setPen(pal.color(QPalette::Button));
    p->drawLine(r.left() + c.separator, r.top(), r.left() + c.separator, r.bottom());
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const QFontMetrics m(list_->font());
    // A negative bitmapLeft means the list has no picture column, as in ResultListColumns.
    if (c.bitmapLeft >= 0 && (up || list_->Tree().ChildCount(node) > 0)) {
      const QRect box(r.left() + c.bitmapLeft, r.top() + 1, c.codeFrom - c.bitmapLeft - 2, m.height() - 2);
      p->setRenderHint(QPainter::Antialiasing);
      if (up)
        DrawUpPicture(*p, box, fore);
      else
        DrawChildrenPicture(*p, box, fore);
      p->setRenderHint(QPainter::Antialiasing, false);
    }
    p->setPen(fore);
    const std::string code = list_->Tree().CodeText(node);
    const QRect codeBox(r.left() + c.codeFrom, r.top(), c.codeTo - c.codeFrom, r.height());
    // Clips the code to its column, so a long one cannot run into the description; the clip is
    // lifted before the description is drawn.
    p->setClipRect(codeBox);
    p->drawText(codeBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromUtf8(code.c_str()));
    p->setClipping(false);
    const QRect descrBox(r.left() + c.descrFrom, r.top(), list_->DescriptionRight() - c.descrFrom, r.height());
    p->drawText(descrBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Description(*list_, node, up));
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.initFrom(list_);
      focus.rect = r;
      focus.backgroundColor = back;
      list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, list_);
    }
    p->restore();
  }

 private:
  CodeListBox* list_;
};

}  // namespace

// Columns are built from the unit u and its half. With u = 8 the CN layout gives 4, 28, 104, 108,
// 112 and 4 + scrollBar; the other gives 4, 28, 100, 104, 108 and 4.
ListColumns MainListColumns(Layout layout, int u, int scrollBar) {
  const int h = u / 2;
  if (layout == Layout::kCn2020) return {h, 3 * u + h, 12 * u + 2 * h, 12 * u + 3 * h, 13 * u + 2 * h, u - h + scrollBar};
  return {h, 3 * u + h, 12 * u + h, 12 * u + 2 * h, 13 * u + h, u - h};
}

ListColumns ResultListColumns(int u, int scrollBar) {
  const int h = u / 2;
  // With u = 8 this is -1, 4, 76, 80, 84 and 4 + scrollBar; the -1 switches the pictures off.
  return {-1, h, 9 * u + h, 9 * u + 2 * h, 10 * u + h, u - h + scrollBar};
}

CodeListBox::CodeListBox(const ClassTree& tree, QWidget* parent) : QListWidget(parent), tree_(tree) {
  setItemDelegate(new NodeDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Descriptions wrap to the width, so there is nothing to scroll sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setResizeMode(QListView::Adjust);
  // Row heights follow the wrapped text, so one height must not be assumed for every row.
  setUniformItemSizes(false);
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit activateRequested(); });
}

void CodeListBox::SetColumns(const ListColumns& columns) {
  columns_ = columns;
  // Row heights depend on the description's width, so new columns need a new layout of the items.
  doItemsLayout();
}

// contentsRect includes the area of a vertical scroll bar, so space for one has to be part of
// descrRight.
int CodeListBox::DescriptionRight() const { return contentsRect().width() - columns_.descrRight; }

void CodeListBox::AddNode(Node node, bool upItem) {
  // Constructing the item with the list as parent appends it and gives the list ownership.
  auto* item = new QListWidgetItem(this);
  item->setData(kNodeRole, node);
  item->setData(kUpRole, upItem);
}

// Returns 0 for a row without an item, such as -1 when nothing is current.
Node CodeListBox::NodeAt(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kNodeRole).toUInt() : 0;
}

bool CodeListBox::IsUpItem(int row) const {
  const QListWidgetItem* it = item(row);
  return it && it->data(kUpRole).toBool();
}

void CodeListBox::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter carries KeypadModifier, which would otherwise fail the test for no
  // modifiers.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
    // Enter is the list's, not the dialog's default button's.
    event->accept();
    emit activateRequested();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// The inner block ends its painter before the base class opens its own on the same viewport. The
// items are then painted over the line.
void CodeListBox::paintEvent(QPaintEvent* event) {
  {
    // The separator runs the whole height, below the last item too.
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Button));
    p.drawLine(columns_.separator, 0, columns_.separator, viewport()->height());
  }
  QListWidget::paintEvent(event);
}

NodeListBox::NodeListBox(const ClassTree& tree, QWidget* parent) : CodeListBox(tree, parent) {}

// Adds tree navigation: Space or Ctrl+PageDown activates, Ctrl+PageUp asks for the level above and
// Ctrl+Home for the top. Other keys, Enter among them, go on to CodeListBox.
void NodeListBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if ((key == Qt::Key_Space && mods == Qt::NoModifier) || (key == Qt::Key_PageDown && mods == Qt::ControlModifier)) {
    event->accept();
    emit activateRequested();
    return;
  }
  if (mods == Qt::ControlModifier && (key == Qt::Key_PageUp || key == Qt::Key_Home)) {
    event->accept();
    if (key == Qt::Key_PageUp)
      emit levelUpRequested();
    else
      emit topRequested();
    return;
  }
  CodeListBox::keyPressEvent(event);
}

}  // namespace classbrowse
