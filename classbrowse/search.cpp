/*
 * Finds a text in the descriptions regardless of case by comparing single Windows-1250 bytes
 * through a table of capitals. FindInDescriptions brings the needle into that form once; Contains
 * then maps just the haystack, so its needle must already be in capitals. Walk carries the current
 * path down the tree and copies it for each match it keeps.
 */
#include "classbrowse/search.h"

#include <array>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/collate.h"

namespace classbrowse {
namespace {

using platform::win::CodePage;

// Capital letters of the Windows-1250 bytes the descriptions are kept in, by
// the platform's case mapping; a byte whose capital the page lacks stays.
const std::array<unsigned char, 256>& UpperBytes() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
      const std::string one(1, static_cast<char>(b));
      const std::string upper = platform::win::ToUpperPl(platform::win::ToUtf8(one, CodePage::Windows1250));
      const std::string back = platform::win::FromUtf8(upper, CodePage::Windows1250);
      // A '?' that comes back for another byte is taken as a missing capital, and a result of
      // several bytes cannot fill one entry; in both cases the byte keeps the value set above.
      if (back.size() == 1 && (back[0] != '?' || b == '?')) t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(back[0]);
    }
    return t;
  }();
  return table;
}

bool Contains(std::string_view haystack, std::string_view needle) {
  const auto& upper = UpperBytes();
  if (needle.size() > haystack.size()) return false;
  // An empty needle matches at i = 0, even in an empty haystack.
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    std::size_t j = 0;
    while (j < needle.size() && upper[static_cast<unsigned char>(haystack[i + j])] == static_cast<unsigned char>(needle[j])) ++j;
    if (j == needle.size()) return true;
  }
  return false;
}

struct Walk {
  const ClassTree& tree;
  std::string needle;
  std::vector<Node> path;
  SearchResult result;

  // false once the search is over.
  bool Visit(Node node) {
    const int count = tree.ChildCount(node);
    for (int i = 0; i < count; ++i) {
      const Node child = tree.Child(node, i);
      path.push_back(child);
      if (Contains(tree.DescriptionBytes(child), needle)) {
        // Tested before the match is stored, so exactly 30 matches leave overflow false, and one
        // more sets it and ends the walk at every level.
        if (static_cast<int>(result.paths.size()) == kMaxMatches) {
          result.overflow = true;
          return false;
        }
        result.paths.push_back(path);
      }
      if (!Visit(child)) return false;
      path.pop_back();
    }
    return true;
  }
};

}  // namespace

SearchResult FindInDescriptions(const ClassTree& tree, std::string_view text) {
  const std::string upper = platform::win::ToUpperPl(text);
  std::string needle = platform::win::FromUtf8(upper, CodePage::Windows1250);
  // A letter the descriptions' code page cannot hold is in none of them.
  if (platform::win::ToUtf8(needle, CodePage::Windows1250) != upper || tree.empty()) return {};
  // Puts the needle through the same table as the descriptions, so that both sides agree on every
  // byte.
  for (char& c : needle) c = static_cast<char>(UpperBytes()[static_cast<unsigned char>(c)]);
  Walk walk{tree, needle, {}, {}};
  walk.Visit(kRoot);
  return std::move(walk.result);
}

}  // namespace classbrowse
