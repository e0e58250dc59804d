#include "docgen/pdf/pdffonts.h"

#include "docgen/pdf/fontmetrics.h"

namespace quorin {

const char* BaseFontName(int font) {
  static const char* const kNames[kBaseFontCount] = {
      "Courier",   "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
      "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
  return font >= 0 && font < kBaseFontCount ? kNames[font] : "Helvetica";
}

std::string EncodingDictionary() {
  // The codes below 128 are those of the base encoding; above, each glyph is
  // named, starting a new run after every code Windows-1250 leaves undefined.
  std::string out = "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [";
  bool inRun = false;
  for (int c = 128; c < 256; ++c) {
    const char* name = kWin1250GlyphNames[c];
    if (!name) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      out += '\n';
      out += std::to_string(c);
      inRun = true;
    }
    out += " /";
    out += name;
  }
  out += "\n] >>";
  return out;
}

std::string FontDictionary(int font, int encodingObject) {
  std::string out = "<< /Type /Font /Subtype /Type1 /BaseFont /";
  out += BaseFontName(font);
  out += " /Encoding ";
  out += std::to_string(encodingObject);
  out += " 0 R >>";
  return out;
}

}  // namespace quorin
