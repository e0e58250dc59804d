#include "baseui/ui/controls/palettecombo.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

namespace {

constexpr int kBackgroundDataRole = Qt::UserRole;
constexpr int kTextDataRole = Qt::UserRole + 1;

class PaletteItemDelegate : public QStyledItemDelegate {
 public:
  explicit PaletteItemDelegate(PaletteCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(DialogUnits::Of(combo_->font()).Y(10));
    return s;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const MarkingColors colors = combo_->ItemColors(index.row());
    p->save();
    p->fillRect(option.rect, ToQColor(colors.background));
    p->setPen(ToQColor(colors.text));
    p->drawText(option.rect.adjusted(4, 0, -4, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Selected)) {
      p->setPen(QPen(ToQColor(colors.text), 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  PaletteCombo* combo_;
};

}  // namespace

PaletteCombo::PaletteCombo(QWidget* parent) : DropList(parent) {
  setItemDelegate(new PaletteItemDelegate(this));
}

void PaletteCombo::Fill(const MarkingPalette& palette) {
  clear();
  const MarkingColors none = GetDefaultMarkingColors();
  addItem(QStringLiteral("0. <brak oznaczenia>"));
  setItemData(0, static_cast<unsigned>(none.background), kBackgroundDataRole);
  setItemData(0, static_cast<unsigned>(none.text), kTextDataRole);
  for (int n = 1; n <= palette.GetCount(); ++n) {
    const MarkingEntry& e = palette.GetEntries()[static_cast<std::size_t>(n - 1)];
    const MarkingColors c = e.GetColors();
    addItem(QStringLiteral("%1. %2").arg(n).arg(QString::fromStdString(e.description)));
    setItemData(n, static_cast<unsigned>(c.background), kBackgroundDataRole);
    setItemData(n, static_cast<unsigned>(c.text), kTextDataRole);
  }
}

MarkingColors PaletteCombo::ItemColors(int index) const {
  if (index < 0 || index >= count()) return GetDefaultMarkingColors();
  return MarkingColors{itemData(index, kBackgroundDataRole).toUInt(),
                       itemData(index, kTextDataRole).toUInt()};
}

void PaletteCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QRect field = PaintComboWithoutText(this, p, opt);
  const MarkingColors colors = ItemColors(currentIndex());
  p.fillRect(field, ToQColor(colors.background));
  p.setPen(ToQColor(colors.text));
  p.drawText(field.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             currentText());
  if (hasFocus()) {
    p.setPen(QPen(ToQColor(colors.text), 1, Qt::DotLine));
    p.drawRect(field.adjusted(1, 1, -2, -2));
  }
}
