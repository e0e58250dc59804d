#include "classbrowse/classtree.h"

#include <utility>
#include <vector>

#include "classbrowse/codetext.h"
#include "platform/win/codepage.h"

namespace classbrowse {

std::uint32_t ClassTree::Read(std::size_t offset, int bytes) const {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | Byte(offset + static_cast<std::size_t>(i));
  return value;
}

std::size_t ClassTree::RecordCount() const {
  return tree_.empty() ? 0 : (tree_.size() - 1) / RecordSize(layout_);
}

int ClassTree::ChildCount(Node node) const {
  if (node == kRoot) return Byte(0);
  return Byte(node + (layout_ == Layout::kCn2020 ? 4 : 3));
}

std::uint32_t ClassTree::FirstChild(Node node) const {
  if (node == kRoot) return static_cast<std::uint32_t>(tree_.size() - Byte(0) * RecordSize(layout_));
  return layout_ == Layout::kCn2020 ? Read(node + 5, 4) : Read(node + 8, 2);
}

std::uint32_t ClassTree::DescrOffset(Node node) const {
  if (node == kRoot) return 0;
  return Read(node + (layout_ == Layout::kCn2020 ? 9 : 4), 4);
}

Node ClassTree::Child(Node node, int index) const {
  return FirstChild(node) + static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(RecordSize(layout_));
}

std::string ClassTree::CodeText(Node node) const {
  if (node == kRoot) return {};
  if (layout_ == Layout::kCn2020) return NomexaCodeText(Byte(node), Byte(node + 1), Byte(node + 2), Byte(node + 3));
  return KlasoraCodeText(Read(node, 3));
}

bool ClassTree::IsCode(Node node) const { return IsCodeText(CodeText(node)); }

std::string_view ClassTree::DescriptionBytes(Node node) const {
  const std::string_view rest = descr_.substr(DescrOffset(node));
  return rest.substr(0, rest.find('\0'));
}

std::string ClassTree::Description(Node node) const {
  return platform::win::ToUtf8(DescriptionBytes(node), platform::win::CodePage::Windows1250);
}

bool ClassTree::Assign(Layout layout, std::string_view tree, std::string_view descr) {
  layout_ = layout;
  tree_ = tree;
  descr_ = descr;
  if (Check()) return true;
  tree_ = {};
  descr_ = {};
  return false;
}

bool ClassTree::Check() const {
  const std::size_t size = RecordSize(layout_);
  if (tree_.size() < 1 + size || (tree_.size() - 1) % size != 0) return false;
  if (Byte(0) == 0 || Byte(0) * size > tree_.size() - 1) return false;
  if (descr_.empty() || descr_.back() != '\0') return false;
  // Children lie before their parent and every record is reached once, so
  // the walk ends and no path can loop.
  std::vector<bool> reached(RecordCount());
  std::vector<std::pair<Node, int>> pending{{kRoot, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (node != kRoot) {
      const std::size_t index = (node - 1) / size;
      if (reached[index] || depth >= kMaxPath) return false;
      reached[index] = true;
      if (DescrOffset(node) >= descr_.size()) return false;
      if (layout_ == Layout::kPkwiu2008 && Read(node, 3) >= 0xFFFF00u && Byte(node) > 'Z' - 'A')
        return false;
      const std::string code = CodeText(node);
      if (IsCodeText(code) && code.size() > kMaxCodeText) return false;
    }
    const int count = ChildCount(node);
    if (count == 0) continue;
    const std::size_t first = FirstChild(node);
    const std::size_t end = node == kRoot ? tree_.size() : node;
    if (first < 1 || (first - 1) % size != 0 || first + count * size > end) return false;
    for (int i = 0; i < count; ++i) pending.emplace_back(Child(node, i), depth + 1);
  }
  return true;
}

}  // namespace classbrowse
