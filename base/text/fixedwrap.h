#pragma once

#include <string>

// The re-wrapping of a text kept to a number of lines of a fixed width (boxes
// of printed forms). Lines end with '\n'. A line longer than the width is
// broken at the last blank between half the width and the width (the blank
// becomes the line break), or after exactly width characters when there is
// none; a line break that followed the long line is first turned into a blank,
// so a paragraph flows on through the following lines. The last allowed line
// is cut to the width and everything after it is dropped.
// Returns true when the text changed; caret (a character index, may be null)
// is moved with the text it stood at.
bool RewrapFixedLines(std::u32string& text, int lines, int width, int* caret);
