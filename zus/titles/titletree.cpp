/*
 * Turns the tab-separated title list into a tree in one pass and looks codes up in it.
 * ReadTitleList picks the file by year and hands its bytes to ParseTitleList. The returned root
 * owns the nodes, so a pointer from FindTitle is valid only while that root lives.
 */
#include "zus/titles/titletree.h"

#include <fstream>
#include <sstream>

#include "base/app/appfiles.h"
#include "platform/win/codepage.h"

namespace {

// Walks depth first and passes the match so far along, so a later match replaces an earlier one
// and a subtree without one hands found back unchanged.
const TitleNode* FindIn(const TitleNode& node, std::string_view code, const TitleNode* found) {
  for (const auto& child : node.children) {
    if (child->IsTitle() && child->code == code) found = child.get();
    found = FindIn(*child, code, found);
  }
  return found;
}

}  // namespace

std::string TitleFileName(int year) {
  return year == 0 || year >= 2022 ? "podmiot22" : "podmiot3";
}

std::unique_ptr<TitleNode> ParseTitleList(std::string_view bytes) {
  auto root = std::make_unique<TitleNode>();
  std::vector<TitleNode*> open{root.get()};
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    // With CR LF this leaves an empty line, which has no tab and is skipped.
    at = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 >= line.size()) continue;
    const std::string code(line.substr(0, std::min<std::size_t>(tab, 4)));
    bool repeated = false;
    for (const TitleNode* node : open) repeated = repeated || (node != root.get() && node->code == code);
    if (repeated) continue;
    while (open.size() > 1 && code.compare(0, open.back()->code.size(), open.back()->code) != 0) open.pop_back();
    auto node = std::make_unique<TitleNode>();
    node->code = code;
    node->text = platform::win::ToUtf8(line.substr(tab + 1), platform::win::CodePage::Windows1250);
    open.back()->children.push_back(std::move(node));
    open.push_back(open.back()->children.back().get());
  }
  return root;
}

std::unique_ptr<TitleNode> ReadTitleList(int year, std::string& path) {
  path = MakeProgramFilePath(TitleFileName(year), "tsv");
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file fails only the string stream, so it gives a root without children, not null.
  if (in.bad()) return nullptr;
  return ParseTitleList(bytes.str());
}

const TitleNode* FindTitle(const TitleNode& root, std::string_view code) {
  return FindIn(root, code.substr(0, 4), nullptr);
}

bool IsFullTitleCode(std::string_view code) {
  if (code.size() != 6) return false;
  for (int i = 0; i < 4; ++i)
    if (code[i] < '0' || code[i] > '9') return false;
  return code[4] >= '0' && code[4] <= '2' && code[5] >= '0' && code[5] <= '4';
}
