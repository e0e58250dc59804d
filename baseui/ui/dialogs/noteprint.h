#pragma once

#include <string>
#include <vector>

// The printout of a note: the object's name and " - adnotacje" (with " str.n"
// from the second page on) at the head of each A4 page, then the note's lines
// as they are wrapped on the screen, 65 to a page, through the document
// library's PDF writer, which opens the finished file for the user. Nothing
// happens for a note without lines. A file error is shown. The number of pages
// written (0 when nothing was written).
int PrintNoteLines(const std::string& name, const std::vector<std::string>& lines);
