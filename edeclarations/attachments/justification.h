#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one wrapping of the justifications of the attachments: the editor shows
// its text broken where the printout breaks it, so what the user sees line by
// line is what is printed. Lines are measured in the printout's font
// (Helvetica at the box's size and horizontal scale) against the box's width.

struct JustificationBox {
  double width;  // points
  double size;   // font size
  int scale;     // horizontal scale in percent
};

inline constexpr JustificationBox kOrdZuBox{496, 9, 98};
inline constexpr JustificationBox kVatZtZzBox{513, 9, 95};

// At most this many characters in the editors.
inline constexpr std::size_t kMaxJustificationLength = 3500;

// Where lines break inside the paragraphs of the text ('\n' ends a paragraph):
// the indexes (code points) of the characters that begin a new line. A line
// that passes the width breaks after its last blank; a word longer than the
// whole width breaks inside. Blanks at a line's end hang past the width.
std::vector<std::size_t> JustificationBreaks(std::u32string_view text, const JustificationBox& box);

// The printed width of one line in points.
double JustificationTextWidth(std::string_view line, const JustificationBox& box);

// The lines of the text as printed, trailing blanks dropped; CR LF counts as
// one line end.
std::vector<std::string> WrapJustification(std::string_view text, const JustificationBox& box);
