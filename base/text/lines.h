#pragma once

#include <string>
#include <string_view>
#include <vector>

// Texts of several lines and blocks of fixed-size rows (the note and
// explanation lines kept in records). A row is a zero-terminated text of at
// most rowSize - 1 bytes in a slot of rowSize bytes; rows hold UTF-8 and are
// never cut inside a character.

// The lines of a text split at line feeds, carriage returns dropped; the
// last one counts even when it is empty.
std::vector<std::string> TextLines(std::string_view text);

// Zero-fills rows * rowSize bytes, then copies the text's lines (split at line
// feeds, carriage returns dropped, each cut to rowSize - 1 bytes) into
// consecutive rows. Returns the number of rows filled, at most rows; the last
// line counts even when it is empty.
int SplitTextIntoLines(std::string_view text, char* rows, int rowCount, int rowSize);

// The text's lines, carriage returns dropped; a line longer than maxLength
// characters continues as a further item (maxLength 0: no limit).
std::vector<std::string> SplitTextToStringList(std::string_view text, int maxLength);

// The separator of a join kind: 0xFF 0xFE for kind 2, CR LF for kind 1, LF
// otherwise.
std::string_view LineSeparatorOfKind(int kind);

// The non-empty rows one after another; before each come as many separators as
// rows have passed since the previous non-empty row (for the first, as many as
// its index), so empty rows in the middle and at the start stay as empty lines
// and empty rows at the end are dropped.
std::string JoinFixedLines(const char* rows, int rowCount, int rowSize, int kind);

// The items joined with one separator of the kind between each two.
std::string JoinStringList(const std::vector<std::string>& list, int kind);

// True when one of the rows is not empty.
bool AnyNonEmptyItem(const char* rows, int rowCount, int rowSize);
