#pragma once

#include <string>

// The font objects of the eight base fonts with the library's Windows-1250
// encoding, shared by the writer and the form filler.
namespace quorin {

constexpr int kBaseFontCount = 8;

// "Courier" ... "Helvetica-BoldOblique", by the font number of PdfPage::SelectFont.
const char* BaseFontName(int font);
// The /Encoding dictionary placing every Windows-1250 glyph at its code.
std::string EncodingDictionary();
// The font dictionary of a base font whose encoding is object encodingObject.
std::string FontDictionary(int font, int encodingObject);

}  // namespace quorin
