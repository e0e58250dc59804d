#include "formeditor/view/ruler.h"

#include <string>

#include "formeditor/view/geometry.h"

namespace {

// Rows of the ten digits, "X" for a set pixel.
constexpr const char* kGlyphs[10][5] = {
    {".XX.", "X..X", "X..X", "X..X", ".XX."}, {"..X.", ".XX.", "..X.", "..X.", ".XXX"},
    {"XXX.", "...X", "..X.", ".X..", "XXXX"}, {"XXX.", "...X", ".XX.", "...X", "XXX."},
    {"...X", "..XX", ".X.X", "XXXX", "...X"}, {"XXXX", "X...", "XXX.", "...X", "XXX."},
    {".XXX", "X...", "XXX.", "X..X", ".XX."}, {"XXXX", "...X", "..X.", ".X..", ".X.."},
    {".XX.", "X..X", ".XX.", "X..X", ".XX."}, {".XX.", "X..X", ".XXX", "...X", "XXX."},
};

}  // namespace

std::vector<RulerTick> RulerTicks(int s, int offset, int visible, int depth) {
  const int step = s < 20 ? 10 : s < 30 ? 5 : 1;
  std::vector<RulerTick> ticks;
  for (int m = step - offset % step; m < visible; m += step) {
    RulerTick t;
    t.pixel = MulDiv(m, s, 10);
    const int a = m + offset;
    if (a % 10 == 0) {
      t.from = 0;
      t.number = a / 10;
    } else {
      t.from = a % 5 == 0 ? depth * 5 / 10 : depth * 7 / 10;
    }
    ticks.push_back(t);
  }
  return ticks;
}

std::vector<std::pair<int, int>> RulerDigitPixels(int value, int x, int y, bool vertical) {
  std::vector<std::pair<int, int>> pixels;
  const std::string digits = std::to_string(value < 0 ? 0 : value > 255 ? 255 : value);
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const auto& glyph = kGlyphs[digits[k] - '0'];
    const int shift = static_cast<int>(k) * 5;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (glyph[r][c] != 'X') continue;
        if (vertical)
          pixels.emplace_back(x + 4 - r, y + shift + c);
        else
          pixels.emplace_back(x + shift + c, y + r);
      }
    }
  }
  return pixels;
}
