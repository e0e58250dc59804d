#pragma once

#include <string>
#include <string_view>

// The program's Polish order of texts with regard to case. It is the order of
// platform/win/collate.h, the same that lists and the database use, so a list
// sorted here agrees with one sorted by a query.

// <0 when a sorts first, 0 when the texts are equal, >0 otherwise. A text sorts
// before its own continuations.
int ComparePolishText(std::string_view a, std::string_view b);

// A byte string whose plain byte order is the ComparePolishText order.
std::string PolishTextSortKey(std::string_view text);
