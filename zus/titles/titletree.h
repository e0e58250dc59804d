#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ZUS insurance titles as a tree read from the title list beside the
// program: one line a code, a tab and a text (Windows-1250). Codes shorter
// than four characters are groups; four-character codes are titles.

struct TitleNode {
  std::string code;  // at most 4 characters; empty for the root
  std::string text;
  std::vector<std::unique_ptr<TitleNode>> children;

  bool IsTitle() const { return code.size() == 4; }
  // "code - text"
  std::string Label() const { return code + " - " + text; }
};

// The list's name for the year: "podmiot3" up to 2021, "podmiot22" for year 0
// and from 2022.
std::string TitleFileName(int year);

// Builds the tree of the list's bytes. Lines in tree order nest under the
// deepest open code that begins them; a line without a tab or a code is
// skipped, so is one repeating the code of an open node (which would nest
// deeper than four levels).
std::unique_ptr<TitleNode> ParseTitleList(std::string_view bytes);

// Reads the year's list from the program folder; null when it cannot be read,
// path then names the file.
std::unique_ptr<TitleNode> ReadTitleList(int year, std::string& path);

// The title with the four characters of the code (the last such), or null.
const TitleNode* FindTitle(const TitleNode& root, std::string_view code);

// A finished code: exactly six characters, four digits of the title, the
// pension-right digit 0 to 2 and the disability digit 0 to 4. (The payroll's
// IsFourDigitCode only looks at the first four.)
bool IsFullTitleCode(std::string_view code);
