/*
 * Text is broken by adding up character widths until a line passes the box, giving the code point
 * indexes where new lines begin. Wrapping for print cuts the text at those same indexes, so both
 * views agree. Measuring a line uses the same widths, and nothing is shared between calls.
 */
#include "edeclarations/attachments/justification.h"

#include <map>

#include "base/text/utf8.h"
#include "docgen/pdf/pdfpage.h"

namespace {

// Widths of single characters in the box's font; the writer adds widths up
// without kerning, so a line's width is the sum of its characters'.
class CharWidths {
 public:
  // Font and scale are set once here, which is what keeps every cached width valid.
  explicit CharWidths(const JustificationBox& box) : page_(64) {
    page_.SelectFont(PdfFont::Helvetica, box.size);
    page_.SetHorizontalScale(box.scale);
  }
  double operator()(char32_t c) {
    const auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    const double w = page_.TextWidth(FromCodePoints(std::u32string(1, c)));
    cache_.emplace(c, w);
    return w;
  }

 private:
  PdfPage page_;
  std::map<char32_t, double> cache_;
};

}  // namespace

std::vector<std::size_t> JustificationBreaks(std::u32string_view text,
                                             const JustificationBox& box) {
  std::vector<std::size_t> breaks;
  CharWidths widthOf(box);
  std::size_t lineStart = 0;
  std::size_t afterBlank = std::u32string_view::npos;
  double width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lineStart = i + 1;
      afterBlank = std::u32string_view::npos;
      width = 0;
      continue;
    }
    const double w = widthOf(c);
    // A blank never forces a break, and the first character of a line stays even if wider than the
    // box. With equal widths and room for five, "aa bbb" overflows at index 5 and breaks at 3.
    if (c != U' ' && i > lineStart && width + w > box.width) {
      const std::size_t at =
          afterBlank != std::u32string_view::npos && afterBlank > lineStart ? afterBlank : i;
      breaks.push_back(at);
      lineStart = at;
      afterBlank = std::u32string_view::npos;
      width = 0;
      // The characters carried over to the new line count towards its width, here the first two
      // b's.
      for (std::size_t k = at; k < i; ++k) width += widthOf(text[k]);
    }
    width += w;
    if (c == U' ') afterBlank = i + 1;
  }
  return breaks;
}

double JustificationTextWidth(std::string_view line, const JustificationBox& box) {
  CharWidths widthOf(box);
  double width = 0;
  for (char32_t c : ToCodePoints(line)) width += widthOf(c);
  return width;
}

std::vector<std::string> WrapJustification(std::string_view text, const JustificationBox& box) {
  std::u32string points;
  // CR goes before the breaks are computed, so that their indexes fit the string walked below.
  for (char32_t c : ToCodePoints(text))
    if (c != U'\r') points += c;
  const std::vector<std::size_t> breaks = JustificationBreaks(points, box);
  std::vector<std::string> lines;
  std::u32string line;
  auto finish = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    lines.push_back(FromCodePoints(line));
    line.clear();
  };
  std::size_t next = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (next < breaks.size() && breaks[next] == i) {
      finish();
      ++next;
    }
    if (points[i] == U'\n')
      finish();
    else
      line += points[i];
  }
  // A final line end adds no empty line: "a\n" gives one line, "a\n\nb" three.
  if (!line.empty()) finish();
  return lines;
}
