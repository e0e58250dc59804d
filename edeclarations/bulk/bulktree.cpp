/*
 * Builds the tree in one pass over the entries and keeps the counts in step with the marks. Nodes
 * refer to parents, children and entries by index. Entries of one subject, and within it of one
 * sub, must stand next to each other, or the same name gets a second node. Toggle marks a subtree
 * through SetSubtree and then carries the difference up to the root.
 */
#include "edeclarations/bulk/bulktree.h"

#include <strings.h>

#include "platform/win/collate.h"

BulkTreeModel::BulkTreeModel(std::vector<BulkEntry>& entries, const SubjectNames& names)
    : entries_(entries) {
  for (BulkEntry& e : entries_) e.SetChecked(true);
  nodes_.push_back(Node{});
  nodes_[0].name = "wszystkie";
  // Works with indices because push_back may move the nodes, which would leave a kept reference
  // dangling.
  auto add = [this](int parent, Node node) {
    node.parent = parent;
    nodes_.push_back(std::move(node));
    const int index = NodeCount() - 1;
    nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
  };
  const int n = EntryCount();
  for (int i = 0; i < n;) {
    const std::int32_t subject = entries_[static_cast<std::size_t>(i)].subject;
    Node s;
    s.image = subject < 0 ? kOwner : kFirm;
    s.bold = true;
    s.name = SubjectName(names, subject, "");
    const int subjectNode = add(0, std::move(s));
    ++subjects_;
    while (i < n && entries_[static_cast<std::size_t>(i)].subject == subject) {
      // Stays bound to the group's first entry while i moves on.
      const std::string& sub = entries_[static_cast<std::size_t>(i)].sub;
      int parent = subjectNode;
      // Counts direct children only: a firm with two declarations of its own and one employee with
      // three adds 3 here, 1 to employeeGroups_ and 5 to the root's total.
      ++subjectChildren_;
      if (!sub.empty()) {
        Node emp;
        emp.image = kEmployee;
        emp.bold = true;
        emp.name = SubjectName(names, subject, sub);
        parent = add(subjectNode, std::move(emp));
        ++employeeGroups_;
      }
      do {
        Node d;
        d.entry = i;
        const int auth = entries_[static_cast<std::size_t>(i)].auth();
        d.image = auth == 1 || auth == 2 ? kDeclarationAuth : kDeclaration;
        d.total = d.checked = 1;
        add(parent, std::move(d));
        for (int p = parent; p >= 0; p = nodes_[static_cast<std::size_t>(p)].parent) {
          ++nodes_[static_cast<std::size_t>(p)].total;
          ++nodes_[static_cast<std::size_t>(p)].checked;
        }
        // With an empty sub the loop runs once, so such a declaration hangs directly under the
        // subject.
        ++i;
      } while (!sub.empty() && i < n && entries_[static_cast<std::size_t>(i)].subject == subject &&
               strcasecmp(entries_[static_cast<std::size_t>(i)].sub.c_str(), sub.c_str()) == 0);
    }
  }
}

std::string BulkTreeModel::Text(int node) const {
  const Node& n = At(node);
  if (n.entry >= 0) return entries_[static_cast<std::size_t>(n.entry)].FormatTitle();
  return "(" + std::to_string(n.checked) + "/" + std::to_string(n.total) + ") " + n.name;
}

int BulkTreeModel::CheckState(int node) const {
  const Node& n = At(node);
  // Comes first so that the root of an empty list, with 0 of 0, reads as unchecked.
  if (n.checked == 0) return kUnchecked;
  return n.checked == n.total ? kChecked : kPartly;
}

void BulkTreeModel::SetSubtree(int node, bool mark) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  if (n.entry >= 0) entries_[static_cast<std::size_t>(n.entry)].SetChecked(mark);
  n.checked = mark ? n.total : 0;
  for (int child : n.children) SetSubtree(child, mark);
}

int BulkTreeModel::Toggle(int node) {
  const bool mark = CheckState(node) != kChecked;
  const int before = At(node).checked;
  SetSubtree(node, mark);
  // Toggling a node with 2 of 5 checked gives +3 for its ancestors; toggling it again gives -5.
  const int change = At(node).checked - before;
  for (int p = At(node).parent; p >= 0; p = At(p).parent)
    nodes_[static_cast<std::size_t>(p)].checked += change;
  return change;
}

std::string BulkTreeModel::CounterText() const {
  return std::to_string(CheckedCount()) + "/" + std::to_string(EntryCount());
}

BulkTreeModel::Expansion BulkTreeModel::ExpansionFor(int rows) const {
  // The root is not in the sum, hence the strict comparison: 10 declarations, 2 employees and 1
  // subject make 13 lines and need 14 rows.
  if (EntryCount() + employeeGroups_ + subjects_ < rows) return Expansion::All;
  if (subjects_ + subjectChildren_ < rows) return Expansion::Subjects;
  return Expansion::None;
}

int BulkTreeModel::FindFrom(int start, std::string_view upperText) const {
  // Inner nodes are searched with their counts, so "1/3" can match as well as a name.
  for (int i = start < 0 ? 0 : start; i < NodeCount(); ++i) {
    if (platform::win::ToUpperPl(Text(i)).find(upperText) != std::string::npos) return i;
  }
  return -1;
}
