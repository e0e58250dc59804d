/*
 * Shows dictionary rows as a bold-looking code and a wrapped text, both drawn by a delegate from
 * item roles. The list's column measures are shared by the row sizing, the row painting and the
 * list's own background line, so a change to one moves them together. They depend on the font and
 * the viewport width; a resize therefore lays the rows out again.
 */
#include "baseui/ui/controls/codelistbox.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "base/dict/dict.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

namespace {

QColor CodeLineColor(const QWidget* w) {
  return IsDarkScheme() ? scheme::kLineGrey : w->palette().color(QPalette::Dark);
}

class CodeRowDelegate : public QStyledItemDelegate {
 public:
  explicit CodeRowDelegate(CCodeListBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(CCodeListBox::kTextRole).toString();
    const QFontMetrics fm(option.font);
    // Wrapped at the width paint draws with, so the height fits; the large height only leaves the
    // wrapping unbounded.
    const QRect bound = fm.boundingRect(QRect(0, 0, std::max(1, list_->TextColumnWidth()), 100000),
                                        Qt::TextWordWrap, text);
    // An empty text still takes one line. A text 30 high gives a row of 33: a pixel free at the
    // top, 31 for the text and the last for the separating line.
    return QSize(list_->viewport()->width(), std::max(bound.height(), fm.height()) + 3);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QColor ink = BeginOwnerDrawnRow(p, option, option.state & QStyle::State_Selected);
    const QRect r = option.rect;
    const int margin = list_->Margin();
    const int codeRight = r.left() + margin + list_->CodeColumnWidth();
    p->setPen(CodeLineColor(list_));
    p->drawLine(codeRight, r.top(), codeRight, r.bottom());
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->setFont(option.font);
    p->setPen(ink);
    const QString code = index.data(CCodeListBox::kCodeRole).toString();
    const QRect codeRect(r.left() + margin, r.top() + 1, list_->CodeColumnWidth() - margin,
                         r.height() - 2);
    // Drawn twice, one pixel apart, so that the code stands out as bold.
    p->drawText(codeRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, code);
    p->drawText(codeRect.translated(1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, code);
    const QRect textRect(codeRight + margin, r.top() + 1, list_->TextColumnWidth(), r.height() - 2);
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                index.data(CCodeListBox::kTextRole).toString());
    EndOwnerDrawnRow(p, option, ink);
  }

 private:
  CCodeListBox* list_;
};

}  // namespace

CCodeListBox::CCodeListBox(int codeWidth, QWidget* parent)
    : QListWidget(parent), codeWidth_(codeWidth) {
  setItemDelegate(new CodeRowDelegate(this));
  setUniformItemSizes(false);
  setResizeMode(QListView::Adjust);
  setWordWrap(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With the bar always there the viewport width does not change as rows are added, so wrapped
  // heights stay valid.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

QListWidgetItem* CCodeListBox::AddRow(const std::string& code, const std::string& text) {
  auto* item = new QListWidgetItem(this);
  // The cut code is for showing; RowFullCode gives back the code as passed in.
  std::string cut = CutCodeToWidth(code, static_cast<std::size_t>(codeWidth_));
  item->setData(kCodeRole, QString::fromStdString(cut));
  item->setData(kTextRole, QString::fromStdString(text));
  item->setData(kFullCodeRole, QString::fromStdString(code));
  item->setText(QString::fromStdString(cut + " " + text));
  return item;
}

std::string CCodeListBox::RowCode(const QListWidgetItem* item) {
  return item ? item->data(kCodeRole).toString().toStdString() : std::string();
}

std::string CCodeListBox::RowText(const QListWidgetItem* item) {
  return item ? item->data(kTextRole).toString().toStdString() : std::string();
}

std::string CCodeListBox::RowFullCode(const QListWidgetItem* item) {
  return item ? item->data(kFullCodeRole).toString().toStdString() : std::string();
}

int CCodeListBox::Margin() const { return DialogUnits::Of(font()).X(2); }

// A code width of 6 asks for 6 * 4 + 8 = 32 dialog units, four of which make an average character.
int CCodeListBox::CodeColumnWidth() const { return DialogUnits::Of(font()).X(codeWidth_ * 4 + 8); }

int CCodeListBox::TextColumnWidth() const {
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Before the viewport has a width, the widget's width less the scroll bar stands in.
  const int width = viewport()->width() > 0 ? viewport()->width() : this->width() - scroll;
  // The floor of 20 keeps wrapping possible in a narrow list.
  return std::max(20, width - 2 * Margin() - CodeColumnWidth());
}

// Drawn before the rows so that they paint over it. The inner block ends this painter before the
// base class opens its own on the same viewport.
void CCodeListBox::paintEvent(QPaintEvent* event) {
  {
    // The column line continues below the last row.
    QPainter p(viewport());
    p.setPen(IsDarkScheme() ? scheme::kDarkEditBk : palette().color(QPalette::Button));
    const int x = Margin() + CodeColumnWidth();
    p.drawLine(x, 0, x, viewport()->height());
  }
  QListWidget::paintEvent(event);
}

void CCodeListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  // Row heights follow the width of the text column.
  doItemsLayout();
}
