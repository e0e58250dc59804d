#pragma once

#include <string_view>
#include <vector>

#include "classbrowse/classtree.h"

namespace classbrowse {

inline constexpr int kMaxMatches = 30;

struct SearchResult {
  // The path of each match from its top-level node down to it.
  std::vector<std::vector<Node>> paths;
  // A 31st match was found; only the first 30 are kept.
  bool overflow = false;
};

// Every node below the root, depth first, each before its children, whose
// description contains the text, both taken in capital letters (Polish
// letters included).
SearchResult FindInDescriptions(const ClassTree& tree, std::string_view text);

}  // namespace classbrowse
