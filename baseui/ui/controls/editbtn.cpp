/*
 * Paints a push button as a flat field, its text on the left and three dots on the right. Size and
 * painting both work from the font's dialog units, so the room asked for fits what is drawn.
 * Colours are settled in layers before anything is painted, a later state overriding an earlier
 * one.
 */
#include "baseui/ui/controls/editbtn.h"

#include <QPainter>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

EditBtn::EditBtn(QWidget* parent) : EditBtn(QString(), parent) {}

EditBtn::EditBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Has Qt repaint when the mouse enters or leaves, which the hover colour needs.
  setAttribute(Qt::WA_Hover, true);
  // Keeps Enter in a dialog from pressing this button just because it has the focus.
  setAutoDefault(false);
}

QSize EditBtn::sizeHint() const {
  const DialogUnits du = DialogUnits::Of(this);
  const int h = du.ch + 6;
  return QSize(fontMetrics().horizontalAdvance(text()) + du.cw + h, h);
}

void EditBtn::paintEvent(QPaintEvent*) {
  const bool dark = IsDarkScheme();
  const bool enabled = isEnabled();
  QColor bk = dark ? scheme::kDarkEditBk : palette().color(QPalette::Active, QPalette::Base);
  QColor text = dark ? QColor(Qt::white) : palette().color(QPalette::Active, QPalette::Text);
  QColor dots = dark ? scheme::kArrowDark : QColor(160, 160, 160);
  if (!enabled) {
    bk = dark ? QColor(Qt::black) : palette().color(QPalette::Button);
    text =
        dark ? scheme::kDarkStaticText : palette().color(QPalette::Disabled, QPalette::ButtonText);
  } else if (IsMarkColor(palette().color(QPalette::Active, QPalette::Base))) {
    bk = ToQColor(GetSchemeShade());
    text = Qt::white;
  }
  if (enabled) {
    if (isDown()) {
      bk = Lighten(scheme::kHighlight, 32);
    } else if (hasFocus()) {
      bk = scheme::kHighlight;
      if (!dark) text = palette().color(QPalette::HighlightedText);
    } else if (dark && underMouse()) {
      bk = Lighten(bk, 16);
    }
  }
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, bk);
  p.setPen(dark ? scheme::kLineGrey : QColor(171, 173, 179));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  const int h = r.height();
  const int half = DialogUnits::Of(this).cw / 2;
  const QRect textRect(half, 0, r.width() - half - h, h);
  p.setPen(text);
  // Without the mnemonic flag drawText would show the ampersand itself.
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             fontMetrics().elidedText(QString(this->text()).remove(QLatin1Char('&')),
                                      Qt::ElideRight, textRect.width()));
  if (enabled) {
    // At height 19 the dots are 3 pixels wide with gaps of 2 and fill rows 13 to 15; below height
    // 12 they stay 1 pixel wide.
    const int d = h / 4 > 1 ? h / 4 - 1 : 1;
    const int gap = d / 2 + 1;
    const int bottom = h - h / 5;
    int x = r.width() - half - 3 * d - 2 * gap;
    for (int i = 0; i < 3; ++i, x += d + gap) p.fillRect(QRect(x, bottom - d, d, d), dots);
  }
}
