#pragma once

#include <string>
#include <string_view>

#include "docgen/forms/formmodel.h"

// What the editor refuses where it is typed, since the form file could not
// hold it as typed: TAB, CR and LF (the file's separators), characters outside
// Windows-1250, and lines over 255 bytes (a reader would split them).
inline constexpr const char* kLineTooLongMessage = "Wiersz pliku formularza byłby dłuższy niż 255 znaków";
inline constexpr const char* kBadCharacterMessage =
    "Tekst zawiera znak, którego nie można zapisać w pliku formularza (tabulator, koniec wiersza "
    "lub znak spoza strony kodowej Windows-1250)";

// Empty when the text can stand in a form file, else the message.
std::string CheckFormText(std::string_view text);

// Whether the line of the field or of the format fits in 255 bytes (a page
// line always does).
bool FieldLineFits(const CField& field);
bool FormatLineFits(const std::string& name, const CFieldFormat& format);
