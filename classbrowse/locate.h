#pragma once

#include <array>
#include <string_view>

#include "classbrowse/classtree.h"

namespace classbrowse {

// A path of nodes from the root: nodes[0] is the root, nodes[depth - 1] the
// current node. A checked tree is never deeper than the path holds.
struct NodePath {
  std::array<Node, kMaxPath> nodes{};
  int depth = 1;

  void Reset() { depth = 1; }
  Node Back() const { return nodes[static_cast<std::size_t>(depth - 1)]; }
  void Push(Node node) {
    if (depth < kMaxPath) nodes[static_cast<std::size_t>(depth++)] = node;
  }
  void Pop() {
    if (depth > 1) --depth;
  }
};

enum LocateResult { kNotDecided = 0, kFound = 1, kPassed = 2 };

// Extends the path from its last node towards the code (its code text or a
// prefix of it), relying on the ascending code texts among children. Found:
// the path ends at the first node whose code begins with the code. Passed or
// not decided: it ends at the deepest node reached, a top-level heading not
// kept.
LocateResult Locate(const ClassTree& tree, NodePath& path, std::string_view code);

}  // namespace classbrowse
