#include "shell/ui/users/uglistbox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

namespace {

QColor SeparatorColor(const QPalette& palette) {
  return IsDarkScheme() ? scheme::kLineGrey : palette.color(QPalette::Dark);
}

class UGItemDelegate : public QStyledItemDelegate {
 public:
  explicit UGItemDelegate(CUGListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const UGItem* item = list_->GetItem(index.row());
    if (!item) return;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = BeginOwnerDrawnRow(painter, option, selected);
    const QRect r = option.rect;
    painter->setPen(SeparatorColor(option.palette));
    painter->drawLine(r.left() + list_->Separator(), r.top(), r.left() + list_->Separator(),
                      r.bottom());
    painter->setPen(text);
    const int m = list_->Margin();
    const QRect name(r.left() + m, r.top(), list_->Separator() - 2 * m, r.height());
    const QRect descr(r.left() + list_->Separator() + m, r.top(),
                      r.width() - list_->Separator() - 2 * m, r.height());
    painter->setClipRect(name);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(item->name));
    painter->setClipRect(descr);
    painter->drawText(descr, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(item->descr));
    painter->setClipping(false);
    EndOwnerDrawnRow(painter, option, text);
  }

 private:
  CUGListBox* list_;
};

}  // namespace

CUGListBox::CUGListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new UGItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void CUGListBox::AddItem(const UGItem& item) {
  items_.push_back(item);
  auto* row = new QListWidgetItem(QString::fromStdString(item.name), this);
  row->setSizeHint(QSize(0, itemHeight_));
}

void CUGListBox::RemoveAll() {
  clear();
  items_.clear();
}

const UGItem* CUGListBox::GetSelectedItem() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? nullptr : GetItem(row(chosen.front()));
}

const UGItem* CUGListBox::GetItem(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size())
             ? &items_[static_cast<std::size_t>(index)]
             : nullptr;
}

void CUGListBox::SetGeometry(const QWidget* dialog) {
  const DialogUnits du = DialogUnits::Of(dialog->font());
  const int w = du.X(4);
  itemHeight_ = du.Y(8);
  margin_ = w / 2;
  separator_ = 2 * (w / 2 + 8 * w);
  for (int k = 0; k < count(); ++k) item(k)->setSizeHint(QSize(0, itemHeight_));
}

void CUGListBox::paintEvent(QPaintEvent* event) {
  {
    // The column line runs over the whole height, below the last item too.
    QPainter painter(viewport());
    painter.setPen(SeparatorColor(palette()));
    painter.drawLine(separator_, 0, separator_, viewport()->height());
  }
  QListWidget::paintEvent(event);
}
