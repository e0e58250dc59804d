#include "baseui/ui/controls/smallctrls.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"

namespace {

// Background and text of an item row of the small combos.
void SmallItemColors(const QStyleOptionViewItem& option, QColor& bk, QColor& ink) {
  OwnerDrawnRowColors(option, option.state & (QStyle::State_Selected | QStyle::State_HasFocus), bk,
                      ink);
}

class LevelDelegate : public QStyledItemDelegate {
 public:
  explicit LevelDelegate(CLevelCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (combo_->ItemHeight() > 0) s.setHeight(combo_->ItemHeight());
    return s;
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QColor bk, ink;
    SmallItemColors(option, bk, ink);
    const bool hot = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    p->save();
    p->fillRect(option.rect, bk);
    p->setFont(combo_->font());
    p->setPen(hot ? ink : CLevelCombo::LevelColor(index.row()));
    p->drawText(option.rect.adjusted(2, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }

 private:
  CLevelCombo* combo_;
};

class ObjDelegate : public QStyledItemDelegate {
 public:
  explicit ObjDelegate(CObjCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QColor bk, ink;
    SmallItemColors(option, bk, ink);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    p->save();
    p->fillRect(option.rect, bk);
    p->setPen(ink);
    p->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.left(tab));
    if (tab >= 0)
      p->drawText(option.rect.adjusted(combo_->NameColumn(), 0, 0, 0),
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.mid(tab + 1));
    p->restore();
  }

 private:
  CObjCombo* combo_;
};

QHash<QString, QByteArray>& PictureResources() {
  static QHash<QString, QByteArray> resources;
  return resources;
}

}  // namespace

// --- CLevelCombo ------------------------------------------------------------

CLevelCombo::CLevelCombo(QWidget* parent) : DropList(parent) {
  addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  setItemDelegate(new LevelDelegate(this));
}

QColor CLevelCombo::LevelColor(int level) {
  switch (level) {
    case 0:
      return QColor(0, 128, 0);
    case 1:
      return IsDarkScheme() ? QColor(128, 128, 255) : QColor(0, 0, 255);
    case 2:
      return QColor(255, 0, 0);
    default:
      return IsDarkScheme() ? QColor(Qt::white) : QColor(Qt::black);
  }
}

void CLevelCombo::InitFont() {
  QFont heavy = parentWidget() ? parentWidget()->font() : font();
  const qreal height = QFontMetricsF(heavy).height() * 1.7;
  heavy.setPixelSize(static_cast<int>(height));
  heavy.setWeight(QFont::Black);
  setFont(heavy);
  const QFontMetrics fm(heavy);
  // The ascent less the internal leading (the part of the line above the em).
  const int internalLeading = std::max(0, fm.ascent() + fm.descent() - heavy.pixelSize());
  itemHeight_ = fm.ascent() - internalLeading + 1;
  updateGeometry();
}

void CLevelCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QRect field = PaintComboWithoutText(this, p, opt);
  p.setFont(font());
  // The focused field is drawn in the highlight colours, as a selected item.
  if (!isEnabled())
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  else if (hasFocus())
    p.setPen(palette().color(QPalette::HighlightedText));
  else
    p.setPen(LevelColor(currentIndex()));
  p.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             currentText());
}

// --- CObjCombo --------------------------------------------------------------

CObjCombo::CObjCombo(QWidget* parent) : DropList(parent) { setItemDelegate(new ObjDelegate(this)); }

void CObjCombo::SetObjectList(const QStringList& items) {
  QStringList list = items;
  if (sorted_)
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
  clear();
  addItems(list);
  view()->setMinimumWidth(NameColumn() + fontMetrics().averageCharWidth() * 30);
}

int CObjCombo::NameColumn() const {
  return fontMetrics().horizontalAdvance(QStringLiteral("999-99-99-999   "));
}

void CObjCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QString text = opt.currentText;
  opt.currentText.clear();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  const int tab = text.indexOf(QLatin1Char('\t'));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             text.left(tab));
  if (tab >= 0)
    p.drawText(field.adjusted(2 + NameColumn(), 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.mid(tab + 1));
}

// --- CPictureCtrl -----------------------------------------------------------

void RegisterPictureResource(const QString& name, const QByteArray& bytes) {
  PictureResources().insert(name, bytes);
}

QByteArray FindPictureResource(const QString& name) {
  const auto it = PictureResources().constFind(name);
  return it == PictureResources().constEnd() ? QByteArray() : it.value();
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

CPictureCtrl::CPictureCtrl(QWidget* parent) : QLabel(parent) {}

void CPictureCtrl::LoadPicture(bool darkVariant) {
  QString name = text();
  if (darkVariant && IsDarkScheme()) name += QLatin1Char('D');
  const QByteArray bytes = FindPictureResource(name);
  if (!bytes.isEmpty()) SetPictureData(bytes);
}

bool CPictureCtrl::SetPictureData(const QByteArray& bytes) {
  picture_ = QImage();
  const bool ok = picture_.loadFromData(bytes);
  if (!ok) picture_ = QImage();
  update();
  return ok;
}

void CPictureCtrl::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void CPictureCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) return;
  QRect target = contentsRect();
  if (stretch_) {
    p.drawImage(target, picture_);
  } else {
    target.setSize(target.size().boundedTo(picture_.size()));
    p.drawImage(target, picture_, QRect(QPoint(0, 0), target.size()));
  }
}

QHBoxLayout* PictureRow(QWidget* page, const QString& resource, int size) {
  auto* row = new QHBoxLayout(page);
  auto* picture = new CPictureCtrl(page);
  picture->setText(resource);
  picture->LoadPicture(true);
  picture->setFixedSize(size, size);
  SetCtrlId(picture, 2306);
  row->addWidget(picture, 0, Qt::AlignTop);
  return row;
}

void RepaintNow(QWidget* window) {
  if (window) window->repaint();
}
