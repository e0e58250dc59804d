#include "baseui/ui/controls/pixeldigits.h"

#include <QPainter>
#include <cstring>

#include "baseui/display/displaysettings.h"

namespace {

struct PixelGlyph {
  char ch;
  const char* rows[5];
};

// '#' a drawn pixel, '.' a blank; the width is the row length.
constexpr PixelGlyph kPixelGlyphs[] = {
    {'0', {".##.", "#..#", "#..#", "#..#", ".##."}},
    {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###.", "...#", "..#.", ".#..", "####"}},
    {'3', {"###.", "...#", ".##.", "...#", "###."}},
    {'4', {"...#", "..##", ".#.#", "####", "...#"}},
    {'5', {"####", "#...", "###.", "...#", "###."}},
    {'6', {".###", "#...", "###.", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", ".#..", ".#.."}},
    {'8', {".##.", "#..#", ".##.", "#..#", ".##."}},
    {'9', {".##.", "#..#", ".###", "...#", "###."}},
    {'a', {"....", "###.", ".###", "#..#", ".###"}},
    {'b', {"#...", "###.", "#..#", "#..#", "###."}},
    {'c', {"....", ".###", "#...", "#...", ".###"}},
    {'d', {"...#", ".###", "#..#", "#..#", ".###"}},
    {'(', {".#", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", "#."}},
    {'/', {".#", ".#", ".#", "#.", "#."}},
    {'-', {"..", "..", "##", "..", ".."}},
};

const PixelGlyph* FindPixelGlyph(QChar c) {
  for (const PixelGlyph& g : kPixelGlyphs)
    if (c == QLatin1Char(g.ch)) return &g;
  return nullptr;
}

}  // namespace

int PixelDigitsWidth(const QString& text) {
  int pen = 0;
  for (QChar c : text) {
    if (c == QLatin1Char('.')) {
      pen += 2;
      continue;
    }
    const PixelGlyph* g = FindPixelGlyph(c);
    if (!g) continue;
    int width = 0;
    for (int row = 0; row < 5; ++row) width = std::max(width, static_cast<int>(std::strlen(g->rows[row])));
    pen += width + 1;
  }
  return pen;
}

int DrawPixelDigits(QPainter& painter, int x, int y, const QString& text) {
  const QColor ink = IsDarkScheme() ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black);
  int pen = x;
  for (QChar c : text) {
    if (c == QLatin1Char('.')) {
      painter.fillRect(pen, y + 4, 1, 1, ink);
      pen += 2;
      continue;
    }
    const PixelGlyph* g = FindPixelGlyph(c);
    if (!g) continue;
    int width = 0;
    for (int row = 0; row < 5; ++row) {
      const char* r = g->rows[row];
      for (int col = 0; r[col]; ++col) {
        if (r[col] == '#') painter.fillRect(pen + col, y + row, 1, 1, ink);
        width = std::max(width, col + 1);
      }
    }
    pen += width + 1;
  }
  return pen - x;
}
