#pragma once

#include <string_view>
#include <vector>

// Cuts a line at TAB and LF into at most n fields, the rest after the last LF
// counting as one more field (so "a\tb\n" gives "a", "b" and ""). fields
// receives n views into the line, the missing ones empty. Returns the number
// of fields found.
int SplitTabFields(std::string_view line, std::vector<std::string_view>& fields, int n);
