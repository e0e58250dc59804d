#include "formeditor/app/messagelist.h"

#include <algorithm>

void MessageList::Clear() {
  lines_.clear();
  longest_ = 0;
}

bool MessageList::AddLine(const std::string& text) {
  const int n = static_cast<int>(lines_.size());
  if (n > maximum_) return false;
  lines_.push_back(prefix_ + (n == maximum_ ? std::string(kTooMany) : text));
  longest_ = std::max(longest_, CharacterCount(lines_.back()));
  return true;
}

int CharacterCount(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::string WithoutFirstCharacters(const std::string& text, int n) {
  std::size_t i = 0;
  for (int skipped = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (skipped++ == n) break;
  }
  return i < text.size() ? text.substr(i) : std::string();
}
