#include <QFontMetrics>
#include <algorithm>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/listfontstate.h"

ListFontState& TheListFont() {
  static ListFontState state;
  return state;
}

void EnsureListFont() {
  ListFontState& s = TheListFont();
  if (s.made) return;
  s.font = QFont(QStringLiteral("Tahoma"));
  s.font.setStyleHint(QFont::SansSerif);
  s.font.setPointSize(s.points);
  s.bold = s.font;
  s.bold.setBold(true);
  QFontMetrics fm(s.font);
  s.averageCharWidth = std::max(1, fm.averageCharWidth());
  s.rowHeight = fm.height();
  s.headerHeight = fm.height();
  s.made = true;
}

void SetListFont(int points) {
  ListFontState& s = TheListFont();
  if (points == s.points && s.made) return;
  s.points = points;
  s.made = false;
  EnsureListFont();
  for (CBrowser* b : s.live) RelayoutForFont(*b);
}

int GetListFontPoints() { return TheListFont().points; }

const QFont& GetListFont() {
  EnsureListFont();
  return TheListFont().font;
}

int GetListAverageCharWidth() {
  EnsureListFont();
  return TheListFont().averageCharWidth;
}

int GetListRowHeight() {
  EnsureListFont();
  return TheListFont().rowHeight;
}

int GetListHeaderHeight() {
  EnsureListFont();
  return TheListFont().headerHeight;
}
