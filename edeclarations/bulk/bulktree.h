#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edeclarations/bulk/bulkentry.h"

// The tree of the bulk dialog as a model apart from any widget: the root, one
// node per firm or owner, one per employee with declarations, and one per
// declaration; each inner node keeps how many declarations lie below it and
// how many of them are checked. Nodes are numbered in depth-first order, the
// root being 0. The marks are bit 7 of the entries' flags, so the runs read
// the choice from the entries.
class BulkTreeModel {
 public:
  enum Image {
    kDeclaration = 0,
    kDeclarationAuth = 1,
    kFirm = 2,
    kOwner = 3,
    kEmployee = 4,
    kRoot = 5
  };
  enum Check { kUnchecked = 1, kChecked = 2, kPartly = 3 };
  enum class Expansion { None, Subjects, All };

  struct Node {
    int parent = -1;
    std::vector<int> children;
    int entry = -1;  // a declaration's entry, -1 for inner nodes
    int total = 0;
    int checked = 0;
    int image = kRoot;
    bool bold = false;
    std::string name;  // inner nodes: the name after the counts
  };

  // Builds the tree of the entries (in their order) and checks every entry.
  BulkTreeModel(std::vector<BulkEntry>& entries, const SubjectNames& names);

  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const Node& At(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
  bool IsDeclaration(int node) const { return At(node).entry >= 0; }
  // "(%u/%u) %s" of an inner node, BulkEntry::FormatTitle of a declaration.
  std::string Text(int node) const;
  int CheckState(int node) const;

  // Toggles the node's mark once: an unchecked or partly checked node and all
  // below it become checked, a checked one unchecked; the counts of the node,
  // its subtree and its ancestors follow. Returns the change of the checked
  // count.
  int Toggle(int node);

  int EntryCount() const { return static_cast<int>(entries_.size()); }
  int CheckedCount() const { return At(0).checked; }
  // "%u/%u" of the checked and all declarations.
  std::string CounterText() const;
  // Whether any mark differs from the first (all checked).
  bool Changed() const { return CheckedCount() != EntryCount(); }

  // How much is expanded when rows lines fit: everything, only the root and
  // the firms and owners, or nothing.
  Expansion ExpansionFor(int rows) const;

  // The first node from start on (depth-first) whose text, in upper case,
  // holds the text (given in upper case); -1 when none. The search does not
  // wrap around.
  int FindFrom(int start, std::string_view upperText) const;

 private:
  void SetSubtree(int node, bool mark);

  std::vector<BulkEntry>& entries_;
  std::vector<Node> nodes_;
  int subjects_ = 0;
  int employeeGroups_ = 0;
  int subjectChildren_ = 0;
};
