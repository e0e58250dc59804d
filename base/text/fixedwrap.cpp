/*
 * Re-wraps a text in place in one forward pass, where pos is the start of the current line and
 * lineNo its number. With width 6 and 3 lines, "aaaa bbbb\ncc" becomes "aaaa\nbbbb cc" and then
 * "aaaa\nbbbb\ncc".
 */
#include "base/text/fixedwrap.h"

#include <algorithm>

bool RewrapFixedLines(std::u32string& text, int lines, int width, int* caret) {
  if (lines <= 0 || width <= 0) return false;
  const auto w = static_cast<std::size_t>(width);
  bool changed = false;
  std::size_t pos = 0;
  for (int lineNo = 1;; ++lineNo) {
    std::size_t end = text.find(U'\n', pos);
    if (end == std::u32string::npos) end = text.size();
    if (lineNo >= lines) {
      // A line break after the last line also lies at or past the cut, so it goes even when the
      // line itself fits.
      const std::size_t cut = std::min(end, pos + w);
      if (cut < text.size()) {
        text.erase(cut);
        changed = true;
        if (caret && *caret > static_cast<int>(cut)) *caret = static_cast<int>(cut);
      }
      break;
    }
    if (end - pos > w) {
      if (end < text.size()) {
        text[end] = U' ';  // the next line joins this one
        end = text.find(U'\n', pos);
        if (end == std::u32string::npos) end = text.size();
      }
      std::size_t blank = std::u32string::npos;
      // Starts at pos + w, because a blank right after a full line can still become its break. For
      // width 10 the offsets tried are 10 down to 6.
      for (std::size_t i = pos + w; i >= pos + w / 2 + 1; --i) {
        if (i < end && text[i] == U' ') {
          blank = i;
          break;
        }
      }
      if (blank != std::u32string::npos) {
        text[blank] = U'\n';
        pos = blank + 1;
      } else {
        const std::size_t at = pos + w;
        // Unlike the swap of a blank, this lengthens the text, so a caret at or after the break
        // moves by one.
        text.insert(at, 1, U'\n');
        if (caret && *caret >= static_cast<int>(at)) ++*caret;
        pos = at + 1;
      }
      changed = true;
      continue;
    }
    if (end >= text.size()) break;
    pos = end + 1;
  }
  return changed;
}
