/*
 * Draws list rows through a private delegate that asks the list, row by row, whether the row's
 * number calls for bold. The number is kept under Qt::UserRole, where AddString and SetItemData
 * write it and both painting and GetItemData read it. The bold font is a copy made in the
 * constructor, so a later font change shows in bold rows only after another CreateBoldFont.
 */
#include "baseui/ui/controls/boldlistbox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

namespace {

class BoldItemDelegate : public QStyledItemDelegate {
 public:
  explicit BoldItemDelegate(BoldListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool dark = IsDarkScheme();
    QColor bk = selected ? scheme::kHighlight
                         : (dark ? scheme::kDarkEditBk : option.palette.color(QPalette::Base));
    QColor fg = selected ? QColor(Qt::white)
                         : (dark ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    p->save();
    p->fillRect(option.rect, bk);
    const qintptr data = index.data(Qt::UserRole).value<qintptr>();
    p->setFont(list_->IsBold(data) ? list_->BoldFont() : option.font);
    p->setPen(fg);
    p->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
      QPen pen(fg, 1, Qt::DotLine);
      p->setPen(pen);
      // A one pixel pen draws the right and bottom edges just outside the rectangle's size, so it
      // is shrunk by one to stay in the row.
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  BoldListBox* list_;
};

}  // namespace

BoldListBox::BoldListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new BoldItemDelegate(this));
  CreateBoldFont(parent);
}

void BoldListBox::CreateBoldFont(const QWidget* dialog) {
  bold_ = dialog ? dialog->font() : font();
  bold_.setBold(true);
}

int BoldListBox::AddString(const QString& text, qintptr data) {
  auto* item = new QListWidgetItem(text, this);
  item->setData(Qt::UserRole, QVariant::fromValue(data));
  return row(item);
}

qintptr BoldListBox::GetItemData(int row) const {
  const QListWidgetItem* it = item(row);
  // A row out of range gives 0, the same as an item added without a number.
  return it ? it->data(Qt::UserRole).value<qintptr>() : 0;
}

void BoldListBox::SetItemData(int row, qintptr data) {
  if (QListWidgetItem* it = item(row)) it->setData(Qt::UserRole, QVariant::fromValue(data));
}
