#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classbrowse/layout.h"

namespace classbrowse {

// A node is the offset of its record in TREE. Byte 0 of TREE holds the number
// of top-level nodes, so no record starts there: 0 stands for the root, which
// is not stored.
using Node = std::uint32_t;
inline constexpr Node kRoot = 0;

// A classification tree over the bytes of TREE and DESCR (neither copied:
// they must outlive the tree). The data come from a file and are not trusted:
// Assign checks every record the tree can reach before anything reads it.
class ClassTree {
 public:
  // Takes the two parts when every reachable record lies inside TREE with
  // its children stored before it, each record reached once, at most seven
  // levels deep, with its description inside DESCR (which ends with a zero)
  // and a code text of at most 10 characters. Otherwise the tree is left
  // empty and the answer is false.
  bool Assign(Layout layout, std::string_view tree, std::string_view descr);

  bool empty() const { return tree_.empty(); }
  Layout layout() const { return layout_; }
  std::size_t RecordCount() const;

  int ChildCount(Node node) const;
  Node Child(Node node, int index) const;
  // The code text (UTF-8); sections and chapters are headings.
  std::string CodeText(Node node) const;
  bool IsCode(Node node) const;
  // The description as stored (Windows-1250) and as shown (UTF-8).
  std::string_view DescriptionBytes(Node node) const;
  std::string Description(Node node) const;

 private:
  std::uint8_t Byte(std::size_t offset) const { return static_cast<std::uint8_t>(tree_[offset]); }
  std::uint32_t Read(std::size_t offset, int bytes) const;
  std::uint32_t FirstChild(Node node) const;
  std::uint32_t DescrOffset(Node node) const;
  bool Check() const;

  Layout layout_ = Layout::kCn2020;
  std::string_view tree_;
  std::string_view descr_;
};

}  // namespace classbrowse
