#include "classbrowse/convert.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "classbrowse/codetext.h"
#include "classbrowse/listfile.h"
#include "platform/win/codepage.h"

namespace classbrowse {
namespace {

using platform::win::CodePage;

struct Entry {
  std::string code;
  std::string record;  // the code bytes of the record: k1..k4, or the 24-bit value
  bool section = false;  // holds every node up to the next section
  std::string key;       // the digits of the codes it holds begin with this
  int number = 0;        // a heading's number, for its order
  int depth = 1;
  std::vector<int> children;
  std::uint32_t descr = 0;
  std::uint32_t offset = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// A heading's number, 1 to 254.
std::optional<int> HeadingNumber(std::string_view s) {
  if (!AllDigits(s) || s.size() > 3) return std::nullopt;
  const int n = std::stoi(std::string(s));
  if (n < 1 || n > 254) return std::nullopt;
  return n;
}

bool EncodeCn(std::string_view code, Entry& e) {
  int k[4] = {255, 255, 255, 255};
  if (code.substr(0, 7) == "Sekcja ") {
    const auto n = HeadingNumber(code.substr(7));
    if (!n) return false;
    k[1] = *n;
    e.section = true;
    e.number = *n;
  } else if (code.substr(0, 7) == "Dział ") {
    const auto n = HeadingNumber(code.substr(7));
    if (!n) return false;
    k[0] = *n;
    e.key = NomexaCodeText(*n, 0, 255, 255).substr(0, 2);
    e.number = *n;
  } else {
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
      const std::size_t space = code.find(' ', start);
      groups.push_back(code.substr(start, space == std::string_view::npos ? space : space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    if (groups.size() > 3 || groups[0].size() != 4 || !AllDigits(groups[0])) return false;
    k[0] = std::stoi(std::string(groups[0].substr(0, 2)));
    k[1] = std::stoi(std::string(groups[0].substr(2)));
    e.key = groups[0];
    for (std::size_t g = 1; g < groups.size(); ++g) {
      if (groups[g].size() != 2 || !AllDigits(groups[g])) return false;
      k[g + 1] = std::stoi(std::string(groups[g]));
      e.key += groups[g];
    }
  }
  for (int v : k) e.record += static_cast<char>(v);
  return NomexaCodeText(k[0], k[1], k[2], k[3]) == code;
}

bool EncodePkwiu(std::string_view code, Entry& e) {
  std::uint32_t value = 0;
  if (code.size() == 1 && code[0] >= 'A' && code[0] <= 'Z') {
    value = 0xFFFF00u + static_cast<std::uint32_t>(code[0] - 'A');
    e.section = true;
    e.number = code[0];
  } else {
    for (char c : code)
      if (c != '.') e.key += c;
    if (!AllDigits(e.key) || e.key.size() > 8) return false;
    value = static_cast<std::uint32_t>(std::stoul(e.key));
    if (e.key[0] == '0') value += 10000000u;
    if (value >= 0xFFFF00u) return false;
  }
  for (int i = 0; i < 3; ++i) e.record += static_cast<char>(value >> (8 * i) & 0xFF);
  return KlasoraCodeText(value) == code;
}

// The description in Windows-1250, when every character has its byte there
// and none is a control character.
std::optional<std::string> Windows1250(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  if (!platform::win::IsValidUtf8(text) || platform::win::ToUtf8(bytes, CodePage::Windows1250) != text)
    return std::nullopt;
  return bytes;
}

// Whether the node a holds the node b (b comes later in the list).
bool Holds(const Entry& a, const Entry& b) {
  if (a.section) return !b.section;
  return !b.section && b.key.size() > a.key.size() && b.key.compare(0, a.key.size(), a.key) == 0;
}

void Put(std::string& tree, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) tree[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

ListFigures PublishedFigures(Layout layout) {
  return layout == Layout::kCn2020 ? ListFigures{21, 12314, 5} : ListFigures{21, 4417, 7};
}

ConvertResult ConvertList(Layout layout, std::string_view text, bool fullList) {
  ConvertResult result;
  auto refuse = [&](int line, const std::string& why) {
    result.error = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + why;
    return result;
  };
  std::vector<Entry> entries;
  std::vector<int> top;
  std::vector<int> open;  // the nodes that may still get children
  std::string lastCode;
  std::string descr;
  std::map<std::string, std::uint32_t> descrOffsets;
  int lineNo = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (Trim(line).empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return refuse(lineNo, "no TAB between the code and the description");
    Entry e;
    e.code = std::string(Trim(line.substr(0, tab)));
    const bool encoded = layout == Layout::kCn2020 ? EncodeCn(e.code, e) : EncodePkwiu(e.code, e);
    if (!encoded) return refuse(lineNo, "the code \"" + e.code + "\" does not read back from its record");
    if (IsCodeText(e.code) && e.code.size() > kMaxCodeText)
      return refuse(lineNo, "the code \"" + e.code + "\" is longer than 10 characters");

    const std::optional<std::string> text1250 = Windows1250(Trim(line.substr(tab + 1)));
    if (!text1250) return refuse(lineNo, "the description holds a control character or one Windows-1250 lacks");
    const auto known = descrOffsets.find(*text1250);
    if (known != descrOffsets.end()) {
      e.descr = known->second;
    } else {
      if (descr.size() > 0xFFFFFFFFu - text1250->size() - 1)
        return refuse(lineNo, "the descriptions pass the 32-bit offset");
      e.descr = static_cast<std::uint32_t>(descr.size());
      descrOffsets.emplace(*text1250, e.descr);
      descr += *text1250;
      descr += '\0';
    }

    while (!open.empty() && !Holds(entries[static_cast<std::size_t>(open.back())], e)) open.pop_back();
    const int parent = open.empty() ? -1 : open.back();
    std::vector<int>& siblings = parent < 0 ? top : entries[static_cast<std::size_t>(parent)].children;
    e.depth = parent < 0 ? 1 : entries[static_cast<std::size_t>(parent)].depth + 1;
    if (e.depth >= kMaxPath) return refuse(lineNo, "\"" + e.code + "\" lies deeper than seven levels");
    if (IsCodeText(e.code)) {
      if (!lastCode.empty() && lastCode.compare(e.code) >= 0)
        return refuse(lineNo, "\"" + e.code + "\" does not come after \"" + lastCode + "\"");
      lastCode = e.code;
    } else {
      for (auto s = siblings.rbegin(); s != siblings.rend(); ++s) {
        const Entry& before = entries[static_cast<std::size_t>(*s)];
        if (IsCodeText(before.code)) continue;
        if (before.number >= e.number)
          return refuse(lineNo, "\"" + e.code + "\" does not come after \"" + before.code + "\"");
        break;
      }
    }
    if (siblings.size() == 255) return refuse(lineNo, "\"" + e.code + "\" would be the 256th child of one node");
    const int index = static_cast<int>(entries.size());
    siblings.push_back(index);
    open.push_back(index);
    result.figures.levels = std::max(result.figures.levels, e.depth);
    entries.push_back(std::move(e));
  }
  if (entries.empty()) return refuse(0, "the list is empty");
  result.figures.topLevel = static_cast<int>(top.size());
  result.figures.records = static_cast<int>(entries.size());
  if (fullList) {
    const ListFigures published = PublishedFigures(layout);
    if (result.figures.topLevel != published.topLevel || result.figures.levels != published.levels)
      return refuse(0, "a full list has " + std::to_string(published.topLevel) + " top-level nodes and " +
                           std::to_string(published.levels) + " levels, this one " +
                           std::to_string(result.figures.topLevel) + " and " +
                           std::to_string(result.figures.levels));
  }

  // Each node's children together, before it; the top level last.
  const std::size_t size = RecordSize(layout);
  std::uint64_t next = 1;
  std::function<void(const std::vector<int>&)> place = [&](const std::vector<int>& group) {
    for (int i : group) place(entries[static_cast<std::size_t>(i)].children);
    for (int i : group) {
      entries[static_cast<std::size_t>(i)].offset = static_cast<std::uint32_t>(next);
      next += size;
    }
  };
  place(top);
  if (next > 0xFFFFFFFFu) return refuse(0, "the tree passes the 32-bit offset");
  std::string tree(static_cast<std::size_t>(next), '\0');
  tree[0] = static_cast<char>(top.size());
  for (const Entry& e : entries) {
    const std::uint32_t first = e.children.empty() ? 0 : entries[static_cast<std::size_t>(e.children[0])].offset;
    const auto count = static_cast<std::uint32_t>(e.children.size());
    tree.replace(e.offset, e.record.size(), e.record);
    if (layout == Layout::kCn2020) {
      Put(tree, e.offset + 4, count, 1);
      Put(tree, e.offset + 5, first, 4);
      Put(tree, e.offset + 9, e.descr, 4);
    } else {
      if (first > 0xFFFF)
        return refuse(0, "the children of \"" + e.code + "\" start past the 16-bit offset");
      Put(tree, e.offset + 3, count, 1);
      Put(tree, e.offset + 4, e.descr, 4);
      Put(tree, e.offset + 8, first, 2);
    }
  }
  result.file = MakeListFile(layout, tree, descr);
  ClassTree check;
  if (!ParseListFile(result.file, layout, check)) {
    result.file.clear();
    return refuse(0, "the list file made does not read back");
  }
  result.ok = true;
  return result;
}

}  // namespace classbrowse
