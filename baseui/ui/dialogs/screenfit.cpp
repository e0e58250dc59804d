#include "baseui/ui/dialogs/screenfit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {
QSize& ScreenOverride() {
  static QSize size;
  return size;
}
}  // namespace

QSize DialogScreenSize() {
  if (!ScreenOverride().isEmpty()) return ScreenOverride();
  // The work area: a dialog as tall as the whole screen goes under the
  // desktop's panels.
  if (const QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry().size();
  return QSize(1024, 768);
}

bool ScrollsTallDialogs(int fontIndex, QSize screen) {
  return fontIndex == 0 && screen.width() >= 1024 && screen.height() >= 720;
}

void SetDialogScreenSize(QSize size) { ScreenOverride() = size; }

QRect DialogWorkArea(const QWidget* window) {
  const QScreen* s =
      window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect available = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  if (!ScreenOverride().isEmpty()) return QRect(available.topLeft(), ScreenOverride());
  return available;
}

int DialogCaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

int CaptionTitleWidth(const QString& title) {
  if (title.isEmpty()) return 0;
  // The desktop draws the title in its own title-bar font, often larger than
  // the program's; the wider of the two counts.
  int text = 0;
  for (QFont font : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
    font.setBold(true);
    text = std::max(text, QFontMetrics(font).horizontalAdvance(title));
  }
  // Room for the window manager's close button and one more, and the margins
  // on both sides of the text.
  return text + 4 * DialogCaptionHeight();
}

FontFit ChooseDialogFont(int startIndex, QSize screen,
                         const std::function<QSize(int index)>& windowSizeAt) {
  FontFit fit;
  int n = startIndex;
  for (;;) {
    const QSize size = windowSizeAt(n);
    if (n == startIndex) fit.needed = size;
    if (ScrollsTallDialogs(n, screen))
      fit.overflow = std::max(0, size.height() - screen.height());
    if (fit.overflow != 0 || n < 0 ||
        (size.width() <= screen.width() && size.height() <= screen.height()))
      break;
    --n;
  }
  fit.fontIndex = n;
  return fit;
}
