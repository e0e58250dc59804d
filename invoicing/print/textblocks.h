#pragma once

#include <string>
#include <string_view>

#include "base/amount/amount.h"

class PdfPage;

// The notes of a printout word-wrapped into a box from (x, y) down: returns
// the block's height (0 for empty notes). Without draw nothing is drawn and
// nothing is said, the height being the same. Notes running more than 200
// points deep lose their further paragraphs (the user is told once).
double DrawNotesBlock(PdfPage& page, double x, double y, double width, std::string_view notes, bool draw);

// "słownie: " and the amount in words, broken into lines of the width (at
// most 16; a word wider than a line is cut at the width), with filler strokes
// that end every line of several flush with the widest. y is moved to the
// last line's baseline.
void DrawAmountInWords(CAmount amount, std::string_view currency, PdfPage& text, PdfPage& lines, double x,
                       double& y, double width, double size);
