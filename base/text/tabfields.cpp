#include "base/text/tabfields.h"

int SplitTabFields(std::string_view line, std::vector<std::string_view>& fields, int n) {
  fields.assign(static_cast<std::size_t>(n > 0 ? n : 0), std::string_view());
  int found = 0;
  std::size_t start = 0;
  while (found < n) {
    std::size_t end = start;
    while (end < line.size() && line[end] != '\t' && line[end] != '\n') ++end;
    fields[static_cast<std::size_t>(found++)] = line.substr(start, end - start);
    if (end >= line.size()) break;
    start = end + 1;
  }
  return found;
}
