#pragma once

#include <string>
#include <string_view>

// The rules of a field's identifier: an ASCII letter first, then ASCII letters,
// digits and "_", and at most one "." followed by a sub-field number (a digit
// 1-9, then digits to the end: "pole.2", "K15.12"). Empty when the text keeps
// them, else the message telling why not.
std::string CheckIdentifierText(std::string_view identifier);
