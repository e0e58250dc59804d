#include "baseui/ui/controls/staticctrls.h"

#include <QFontInfo>
#include <QPainter>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

StaticKind StaticKindOf(const QString& text) {
  if (text.size() <= 2 || text.at(0) != QLatin1Char('^')) return StaticKind::None;
  switch (text.at(1).unicode()) {
    case 'L':
      return StaticKind::LabelSingle;
    case 'l':
      return StaticKind::LabelMulti;
    case 'm':
      return StaticKind::SmallText;
    case 't':
      return StaticKind::SectionTitle;
    default:
      return StaticKind::None;
  }
}

QFont SmallStaticFont(const QFont& dialogFont) {
  QFont f(dialogFont);
  const int px = QFontInfo(dialogFont).pixelSize();
  f.setPixelSize(px * 3 / 4 > 0 ? px * 3 / 4 : 8);
  f.setBold(false);
  return f;
}

QFont SectionTitleFont(const QFont& dialogFont) {
  QFont f(dialogFont);
  f.setPixelSize(QFontInfo(dialogFont).pixelSize() + 3);
  f.setBold(true);
  return f;
}

void ApplyStaticLook(QLabel* label, StaticKind kind) {
  if (!label || kind == StaticKind::None) return;
  const QFont dialogFont = label->parentWidget() ? label->parentWidget()->font() : label->font();
  const bool dark = IsDarkScheme();
  QColor color;
  Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
  if (!horizontal) horizontal = Qt::AlignLeft;
  switch (kind) {
    case StaticKind::LabelSingle:
    case StaticKind::LabelMulti:
      label->setFont(SmallStaticFont(dialogFont));
      color = dark ? QColor(192, 192, 192) : QColor(51, 51, 51);
      label->setWordWrap(kind == StaticKind::LabelMulti);
      label->setAlignment(horizontal |
                          (kind == StaticKind::LabelSingle ? Qt::AlignBottom : Qt::AlignTop));
      break;
    case StaticKind::SmallText:
      label->setFont(SmallStaticFont(dialogFont));
      break;
    case StaticKind::SectionTitle:
      label->setFont(SectionTitleFont(dialogFont));
      color = dark ? Lighten(scheme::kLineGrey, 16) : QColor(127, 127, 127);
      label->setWordWrap(false);
      label->setAlignment(horizontal | Qt::AlignBottom);
      break;
    case StaticKind::None:
      break;
  }
  if (color.isValid()) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
  }
  label->setProperty("kalderStaticKind", static_cast<int>(kind));
}

Label::Label(const QString& text, bool singleLine, QWidget* parent)
    : QLabel(text, parent), singleLine_(singleLine) {
  ApplyStaticLook(this, singleLine ? StaticKind::LabelSingle : StaticKind::LabelMulti);
}

SectTitle2::SectTitle2(const QString& text, QWidget* parent) : QLabel(text, parent) {
  ApplyStaticLook(this, StaticKind::SectionTitle);
}

HorzLine::HorzLine(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::HLine);
  setFixedHeight(3);
}

VertLine::VertLine(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::VLine);
  setFixedWidth(3);
}

GrayFrame::GrayFrame(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::Box); }

WhiteRect::WhiteRect(QWidget* parent) : QFrame(parent) {}

void WhiteRect::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), IsDarkScheme() ? scheme::kDarkEditBk : QColor(Qt::white));
}

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}
