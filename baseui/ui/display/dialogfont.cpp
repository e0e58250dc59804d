/*
 * Keeps one shared dialog font, converts dialog units to pixels by a font's metrics, and lets
 * widgets ask for the font index in use or hear of a change. CreateDialogFont assigns to the
 * shared object in place, so a reference from GetDialogFont shows the new font.
 */
#include "baseui/ui/display/dialogfont.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include "baseui/display/displaysettings.h"

QString DialogFaceName() { return QStringLiteral("DejaVu Sans"); }

QFont DialogFont(int index) {
  QFont font(DialogFaceName());
  font.setPointSize(DialogFontPoints(index));
  font.setStyleHint(QFont::SansSerif);
  return font;
}

namespace {
QFont& SharedDialogFont() {
  static QFont font = DialogFont(0);
  return font;
}
}  // namespace

void CreateDialogFont(unsigned index) { SharedDialogFont() = DialogFont(static_cast<int>(index)); }
const QFont& GetDialogFont() { return SharedDialogFont(); }

DialogUnits DialogUnits::Of(const QFont& font) {
  const QFontMetrics fm(font);
  const int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits u;
  // Rounds the average of the 52 letters: a width of 390 gives 15, then 16 / 2 = 8 for an average
  // of 7.5.
  u.cw = (width / 26 + 1) / 2;
  u.ch = fm.height();
  return u;
}

DialogUnits DialogUnits::Of(const QWidget* widget) {
  return Of(widget ? widget->font() : QApplication::font());
}

// Adding half the divisor rounds to the nearest pixel: 7 units at cw 6 give 44 / 4 = 11.
int DialogUnits::X(int dlu) const { return (dlu * cw + 2) / 4; }
int DialogUnits::Y(int dlu) const { return (dlu * ch + 4) / 8; }

int QueryDialogFont(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const auto* source = dynamic_cast<const DialogFontSource*>(w))
      return source->FontIndexUsedPlusOne();
  }
  return 0;
}

int DialogFontChangedEventType() {
  // Qt may hand out another number when the wanted one is taken, so handlers compare with this
  // function's result.
  static const int type = QEvent::registerEventType(QEvent::User + 299);
  return type;
}

void NotifyDialogFontChanged(QWidget* root) {
  if (!root) return;
  const auto type = static_cast<QEvent::Type>(DialogFontChangedEventType());
  // Only descendants are told; root itself gets no event.
  for (QWidget* w : root->findChildren<QWidget*>()) {
    QEvent e(type);
    QApplication::sendEvent(w, &e);
  }
}
