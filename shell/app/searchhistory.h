#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The texts the user looked for in lists, most recent first. One list serves
// every list window for the whole run; it is not saved.
class SearchHistory {
 public:
  static constexpr std::size_t kMaxTexts = 64;

  // Puts the text at the head. An equal text (exact comparison) moves there
  // instead of being repeated; beyond 64 texts the oldest is dropped.
  void Add(const std::string& text);

  const std::vector<std::string>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::vector<std::string> texts_;
};

// The program's one search history.
SearchHistory& TheSearchHistory();
