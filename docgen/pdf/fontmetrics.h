#pragma once

#include <cstdint>

// The library's text encoding is Windows-1250: every PDF font it writes places
// the glyphs at their Windows-1250 codes, and text is measured by these tables.
// Two codes Windows-1250 leaves undefined carry the superscripts of units of
// measure: 0x81 "²" and 0x83 "³".
namespace quorin {

// The glyph name of the standard fonts at each code; null for control codes and
// the other codes Windows-1250 leaves undefined.
extern const char* const kWin1250GlyphNames[256];

// Advance widths in 1/1000 of the font size, by Windows-1250 code. The oblique
// styles have the widths of the upright ones; every Courier glyph is 600 wide.
extern const std::uint16_t kHelveticaWidths[256];
extern const std::uint16_t kHelveticaBoldWidths[256];
constexpr std::uint16_t kCourierWidth = 600;

}  // namespace quorin
