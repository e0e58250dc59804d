#pragma once

#include <utility>
#include <vector>

// The ticks of a millimetre ruler, along its length: 10 mm apart below 20
// pixels per centimetre, 5 mm below 30, else 1 mm.
struct RulerTick {
  int pixel = 0;      // from the ruler's start
  int from = 0;       // where the tick starts across the ruler (it ends at the far edge)
  int number = -1;    // the centimetre written beside a whole-centimetre tick, else -1
};
// scale: pixels per centimetre; offset: the view's scroll offset (mm); visible:
// the visible length (mm); depth: the ruler's height (width for the vertical one).
std::vector<RulerTick> RulerTicks(int scale, int offsetMm, int visibleMm, int depth);

// The pixels the ruler's digit painter sets for a number (0 to 255): glyphs of
// 5 rows by 4 columns, each next digit 5 pixels further; vertical digits are
// turned a quarter clockwise and follow downwards.
std::vector<std::pair<int, int>> RulerDigitPixels(int value, int x, int y, bool vertical);
