/*
 * Keeps search texts in one process-wide vector, where moving, inserting and trimming happen
 * together in a single call.
 */
#include "shell/app/searchhistory.h"

#include <algorithm>

void SearchHistory::Add(const std::string& text) {
  auto it = std::find(texts_.begin(), texts_.end(), text);
  if (it != texts_.end()) texts_.erase(it);
  texts_.insert(texts_.begin(), text);
  // One insertion adds one text, so a single removal restores the limit.
  if (texts_.size() > kMaxTexts) texts_.pop_back();
}

SearchHistory& TheSearchHistory() {
  static SearchHistory history;
  return history;
}
