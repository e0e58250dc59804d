#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

// The payer's (ZUS ZFA or ZPA) and an employee's (ZUS ZUA) registration as
// KEDU 1.3 text files for the ZUS program Płatnik: ISO-8859-2, CR LF line
// ends and none after the last line, one fixed-width field a line. Values
// the layout cuts are cut; any other value longer than its field stops the
// file, so later fields never shift.

// "%02d%02d%04d" (day, month, year); empty for no date.
std::string FormatKeduDate(PackedDate date);

// "ZFA" when the firm is a natural person's (not a legal person, with a sole
// owner), else "ZPA". False after a database error (shown) or without the
// firm.
bool PayerKeduSymbol(std::int32_t firmId, std::string& symbol);

// The file's bytes, or false after the message naming the value that does
// not fit (or a database error, shown). today: the date written as the
// document's date.
bool BuildPayerKeduText(std::int32_t firmId, PackedDate today, const std::string& fileName, std::string& bytes);
// title: the produced file's title, "ZUS ZUA" and the employee's names.
bool BuildZuaKeduText(std::int32_t firmId, std::int32_t employeeId, PackedDate today, const std::string& fileName,
                      std::string& bytes, std::string* title = nullptr);

// Build, write whole (a temporary file renamed into place) and enter the
// file into the produced files; false after a message, with no file and no
// entry.
bool WritePayerKeduText(std::int32_t firmId, const std::string& path);
bool WriteZuaKeduText(std::int32_t firmId, std::int32_t employeeId, const std::string& path);
