#include "base/text/lines.h"

#include <cstring>

#include "base/text/utf8.h"
#include "platform/win/utf8.h"

namespace {

std::string_view RowText(const char* rows, int index, int rowSize) {
  const char* row = rows + static_cast<std::size_t>(index) * rowSize;
  return std::string_view(row, strnlen(row, static_cast<std::size_t>(rowSize)));
}

}  // namespace

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back() += c;
  }
  return lines;
}

int SplitTextIntoLines(std::string_view text, char* rows, int rowCount, int rowSize) {
  if (rowCount <= 0 || rowSize <= 0) return 0;
  std::memset(rows, 0, static_cast<std::size_t>(rowCount) * rowSize);
  const std::vector<std::string> lines = TextLines(text);
  int filled = 0;
  for (const std::string& line : lines) {
    if (filled == rowCount) break;
    const std::string_view cut = Utf8PrefixBytes(line, static_cast<std::size_t>(rowSize - 1));
    std::memcpy(rows + static_cast<std::size_t>(filled) * rowSize, cut.data(), cut.size());
    ++filled;
  }
  return filled;
}

std::vector<std::string> SplitTextToStringList(std::string_view text, int maxLength) {
  std::vector<std::string> items;
  for (const std::string& line : TextLines(text)) {
    std::string_view rest = line;
    if (maxLength <= 0) {
      items.emplace_back(rest);
      continue;
    }
    do {
      const std::string_view piece =
          platform::win::Utf8Prefix(rest, static_cast<std::size_t>(maxLength));
      items.emplace_back(piece);
      rest.remove_prefix(piece.size());
    } while (!rest.empty());
  }
  return items;
}

std::string_view LineSeparatorOfKind(int kind) {
  if (kind == 2) return "\xFF\xFE";
  if (kind == 1) return "\r\n";
  return "\n";
}

std::string JoinFixedLines(const char* rows, int rowCount, int rowSize, int kind) {
  const std::string_view sep = LineSeparatorOfKind(kind);
  std::string out;
  int pending = 0;
  for (int i = 0; i < rowCount; ++i) {
    const std::string_view row = RowText(rows, i, rowSize);
    if (row.empty()) {
      ++pending;
      continue;
    }
    for (int k = 0; k < pending; ++k) out += sep;
    out += row;
    pending = 1;
  }
  return out;
}

std::string JoinStringList(const std::vector<std::string>& list, int kind) {
  const std::string_view sep = LineSeparatorOfKind(kind);
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += sep;
    out += list[i];
  }
  return out;
}

bool AnyNonEmptyItem(const char* rows, int rowCount, int rowSize) {
  for (int i = 0; i < rowCount; ++i)
    if (!RowText(rows, i, rowSize).empty()) return true;
  return false;
}
