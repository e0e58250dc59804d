#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/kdx/tablestep.h"

// Value-level fuzzing of the transfer archive's table files: mutations that
// keep a file's shape but change what its fields say (a digit made a letter,
// a separator swapped, a TAB made a letter or a letter a TAB, fields added at
// a line's end), and the oracle that judges the reading: an independent
// reading of each column kind as the archive's writers write it. A field is
// either read exactly as the oracle reads it or reported; a line whose
// fields the oracle cannot all read is never stored silently.

namespace kdx::fuzz {

// A choice drawn from the input's bytes (the same input, the same choice).
std::uint64_t ChoiceOf(std::string_view input);

// The text with one to three value-level mutations chosen by choice.
std::string MutateTableValues(std::string_view text, std::uint64_t choice);

// The lines of a table file as the table reader takes them (LF or CR LF
// ends; no line after the last end).
std::vector<std::string_view> FileLines(std::string_view text);

// The oracle's verdict on a line of the table: every declared column (a
// currency's three fields) reads and the line has no more fields than the
// table (TABs at its end aside).
bool OracleReadsWhole(const TableLayout& layout, std::string_view line);

// Reads the line's declared columns with the archive's reader and aborts
// where it and the oracle disagree: a field the oracle cannot read must be
// refused naming its column, one it reads must come out as the same value.
void CheckLineReading(const TableLayout& layout, std::string_view line);

// Aborts when a line of the file (at path) that the oracle cannot read whole
// is not named in the job log's text, unless the log says the file as a
// whole was not restored.
void CheckUnreadLinesReported(const TableLayout& layout, const std::string& path,
                              std::string_view text, std::string_view log);

}  // namespace kdx::fuzz
