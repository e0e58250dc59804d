#pragma once

#include <string>

#include "docgen/export.h"

// The display mask of a form field. With an empty macro the text comes back
// unchanged; otherwise macro and text are walked together: "a" takes the next
// text character, "v" puts a space without using one, "x" drops the next one,
// any other macro character does nothing. The walk stops when either ends and
// the rest of the text is appended. With fromRight both are walked from their
// ends. "ABCDEF" with "aavaax" gives "AB CDF".
QUORIN_API std::string ApplyFieldMask(const std::string& text, const std::string& macro,
                                      bool fromRight);
