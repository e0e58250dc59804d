#pragma once

#include <string>
#include <string_view>

#include "classbrowse/layout.h"

namespace classbrowse {

// What a list holds: top-level nodes, records and levels.
struct ListFigures {
  int topLevel = 0;
  int records = 0;
  int levels = 0;
};

// The figures of the published classifications as the libraries carried them.
ListFigures PublishedFigures(Layout layout);

struct ConvertResult {
  bool ok = false;
  std::string error;  // the line and the fault, when refused
  ListFigures figures;
  std::string file;  // the list file (header, TREE, DESCR)
};

// Makes a list file from a published list: one line per node in the official
// order, "code<TAB>description" in UTF-8 (blank lines skipped), codes as the
// dialogs write them (Sekcja 1, Dział 1, 0101, 0101 21, 0101 21 00; A, 01,
// 01.1, 01.11.10.0). A node's parent is the nearest node before it that
// contains it: a section everything up to the next section, a chapter or
// code the codes its digits begin. Refuses a code whose record does not read
// back as the same text, a description the Windows-1250 page cannot hold,
// codes out of ascending order, more than 255 children of one node, more
// than seven levels, an offset past its field, and, for a full list, a top
// level or depth other than the published one.
ConvertResult ConvertList(Layout layout, std::string_view text, bool fullList);

}  // namespace classbrowse
