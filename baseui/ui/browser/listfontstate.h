#pragma once

#include <QFont>
#include <vector>

class CBrowser;

// The list font shared by every browser, measured once per size, and the
// browsers alive (a new size relays them all out).
struct ListFontState {
  int points = 8;
  bool made = false;
  QFont font;
  QFont bold;
  int averageCharWidth = 0;
  int rowHeight = 0;
  int headerHeight = 0;
  std::vector<CBrowser*> live;
};

ListFontState& TheListFont();
void EnsureListFont();
// Restores the layout of the browser in the new font's widths and lays it out.
void RelayoutForFont(CBrowser& browser);
