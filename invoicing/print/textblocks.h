#pragma once

#include <cstdint>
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

// The line "oznaczenia JPK_V7: " of an invoice issued on or after 2020-10-01:
// the JPK document type, the procedure marks kept in the issue year (a margin
// kind adds MR_T for travel services, MR_UZ for the other kinds) and the
// GTU groups (bit n-1 for GTU_n); "brak" when there is none. Drawn at (x, y)
// at most half the page width W wide.
void DrawJpkMarksLine(PdfPage& page, double x, double y, double W, std::uint8_t docType, std::int32_t proc,
                      int marginKind, int issueYear, std::int32_t gtuGroups);

// The quoted marks under the title of an invoice or a correction: the margin
// procedure (kinds 1 to 4), else reverse charge, else split payment; then the
// cash method and self-billing. Drawn a line below y (y moved there) when
// there is any, narrowed when long.
void DrawTitleMarks(PdfPage& page, double x, double& y, int marginKind, bool reverseCharge, bool splitPayment,
                    bool cashMethod, bool selfBilling);
