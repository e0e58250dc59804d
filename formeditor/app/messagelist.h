#pragma once

#include <string>
#include <vector>

// The lines of the messages window: each added line gets the prefix (the path
// of the form being opened) in front; after `maximum` lines one more says
// " Zbyt wiele błędów" and later ones are dropped.
class MessageList {
 public:
  static constexpr const char* kTooMany = " Zbyt wiele błędów";

  explicit MessageList(int maximum = 20) : maximum_(maximum) {}

  void Clear();
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  // False when the line was dropped.
  bool AddLine(const std::string& text);

  const std::vector<std::string>& Lines() const { return lines_; }
  // The length of the longest line, in characters.
  int Longest() const { return longest_; }
  int Maximum() const { return maximum_; }

 private:
  int maximum_;
  std::string prefix_;
  std::vector<std::string> lines_;
  int longest_ = 0;
};

// The number of characters of a UTF-8 text.
int CharacterCount(const std::string& text);
// The text without its first n characters (empty when it is shorter).
std::string WithoutFirstCharacters(const std::string& text, int n);
