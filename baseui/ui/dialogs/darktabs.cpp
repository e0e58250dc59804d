/*
 * Paints a tab bar by hand in the dark scheme and leaves other schemes to QTabBar. paintEvent
 * draws the background and the edge line, then calls PaintTab for each tab, with the current one
 * last.
 */
#include "baseui/ui/dialogs/darktabs.h"

#include <QPainter>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

DarkTabs::DarkTabs(QWidget* parent) : QTabBar(parent) {
  setUsesScrollButtons(true);
  setExpanding(false);
  setDrawBase(false);
}

void DarkTabs::PaintTab(QPainter& p, int index, bool selected) {
  QRect r = tabRect(index);
  // The selected tab ends up one pixel wider on each side and the others one narrower: x 10 to 59
  // becomes 9 to 60 or 11 to 58.
  if (selected) r.adjust(-2, -2, 2, 2);
  r.adjust(1, 0, -1, 0);
  if (TabsAtBottom()) {
    r.adjust(0, selected ? 1 : -2, 0, -1);
  } else {
    r.adjust(0, 1, 0, selected ? -1 : 2);
  }
  const bool focused = selected && hasFocus();
  p.fillRect(r,
             !selected ? QColor(16, 16, 16) : (focused ? scheme::kHighlight : QColor(Qt::black)));
  QRect textRect = r;
  const QIcon icon = tabIcon(index);
  if (!icon.isNull()) {
    const QSize is = iconSize();
    icon.paint(
        &p, QRect(r.left() + 2, r.top() + (r.height() - is.height()) / 2, is.width(), is.height()));
    textRect.setLeft(r.left() + 19);
  }
  p.setPen(focused ? QColor(Qt::white) : scheme::kDarkStaticText);
  const QString text = tabText(index).left(99);
  p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic,
             fontMetrics().elidedText(text, Qt::ElideRight, textRect.width() - 4));
  // Outline on the three outer sides.
  p.setPen(scheme::kLineGrey);
  if (TabsAtBottom()) {
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  } else {
    p.drawLine(r.bottomLeft(), r.topLeft());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}

void DarkTabs::paintEvent(QPaintEvent* event) {
  if (!IsDarkScheme()) {
    QTabBar::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.setPen(scheme::kLineGrey);
  // The line lies on the side facing the page, the top edge when the tabs are at the bottom.
  const int edge = TabsAtBottom() ? 0 : height() - 1;
  p.drawLine(0, edge, width(), edge);
  const int current = currentIndex();
  for (int i = count() - 1; i >= 0; --i)
    if (i != current) PaintTab(p, i, false);
  // The current tab reaches into its neighbours, so they must be painted before it.
  if (current >= 0) PaintTab(p, current, true);
}
