#pragma once

#include <cstdint>

// Colours as the program stores and compares them: 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFFu; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFFu; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFFu; }

// Adds n to each channel, stopping at 255.
constexpr COLORREF LightenColor(COLORREF c, unsigned n) {
  auto up = [n](unsigned v) { return v + n > 255 ? 255u : v + n; };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

// A field whose value differs from the expected one is marked with a pure red
// of some strength (red not 0, green and blue 0).
constexpr bool IsMarkColor(COLORREF c) {
  return GetRValue(c) != 0 && GetGValue(c) == 0 && GetBValue(c) == 0;
}
