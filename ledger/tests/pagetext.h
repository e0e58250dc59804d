#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledger/print/printout.h"

// Reads back what a printout drew on a captured page: texts with their
// positions and fonts, rule segments and filled rectangles.
struct PageText {
  double x, y;
  std::string text;  // UTF-8
  int font;          // SelectFont's number
  double size;
  int scale;
};
struct PageLine {
  double x1, y1, x2, y2;
  bool dashed;
};
struct PageRect {
  double x, y, w, h;
};

struct ParsedPage {
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
  std::vector<PageRect> rects;
  std::string title;

  // The texts in drawing order joined by '|'.
  std::string All() const;
  // The first text equal to s; null when none.
  const PageText* Find(std::string_view s) const;
  // The texts drawn on the baseline y, left to right, joined by '|'.
  std::string Row(double y) const;
  // Whether a solid (dashed) segment covers x = const from y1 to y2.
  bool HasVertical(double x, double y1, double y2, bool dashed = false) const;
  bool HasHorizontal(double y, double x1, double x2) const;
};

ParsedPage ParsePage(const printout::CapturedPage& page);
std::vector<ParsedPage> ParsePages(const std::vector<printout::CapturedPage>& pages);

// Collects the pages printouts add while it lives.
class ScopedPageCapture {
 public:
  ScopedPageCapture() { printout::SetPageCapture(&pages); }
  ~ScopedPageCapture() { printout::SetPageCapture(nullptr); }
  std::vector<ParsedPage> Parsed() const { return ParsePages(pages); }
  std::vector<printout::CapturedPage> pages;
};
