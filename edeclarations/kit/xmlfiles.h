#pragma once

#include <string>
#include <string_view>

// Writes the text as the whole file (written beside it, renamed over it once
// whole); false after the file-error box, with an older file as it was.
bool WriteTextFileTold(const std::string& path, std::string_view text);

// Shows an XML text in the user's browser: written to a new temporary .xml
// file, deleted when the program ends. A file error is told and nothing opens.
void ShowTextInBrowser(std::string_view text);
