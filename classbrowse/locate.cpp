/*
 * Walks down the tree recursively, comparing codes over their common length and leaving the way
 * taken in path. A heading that is no code, such as Sekcja 1, cannot be compared, so it is entered
 * on trial and left again when nothing below it decides.
 */
#include "classbrowse/locate.h"

#include <algorithm>
#include <string>

#include "classbrowse/codetext.h"

namespace classbrowse {

LocateResult Locate(const ClassTree& tree, NodePath& path, std::string_view code) {
  const Node node = path.Back();
  const int count = tree.ChildCount(node);
  for (int i = 0; i < count; ++i) {
    const Node child = tree.Child(node, i);
    const std::string text = tree.CodeText(child);
    if (IsCodeText(text)) {
      const std::size_t n = std::min(code.size(), text.size());
      const int order = code.substr(0, n).compare(std::string_view(text).substr(0, n));
      if (order > 0) continue;
      if (order < 0) return kPassed;
      path.Push(child);
      // The path keeps child even when nothing below it matches: if 0101 has no child 0101 99,
      // that code ends at 0101 as kPassed.
      if (code.size() > text.size()) return Locate(tree, path, code) == kFound ? kFound : kPassed;
      return kFound;
    }
    path.Push(child);
    const LocateResult below = Locate(tree, path, code);
    if (below == kNotDecided) {
      path.Pop();
      continue;
    }
    if (below == kPassed && path.depth < 3) path.Pop();
    return below;
  }
  return kNotDecided;
}

}  // namespace classbrowse
