#pragma once

#include <string_view>
#include <vector>

#include "base/dates/date.h"
#include "platform/dao/database.h"

// A date exactly as the rate services write it, "YYYY-MM-DD"; the null date
// for anything else.
CDate ParseServiceDate(std::string_view text);

// The text without blanks, tabs and line ends at either end.
std::string_view TrimServiceText(std::string_view text);

// Three capital letters A-Z.
bool IsCurrencyCode(std::string_view code);

// A date as the key of a Seek on a date field.
platform::dao::Variant RateDateKey(const CDate& date);

// The distinct dates of a rate table (NBP or ECB, read through its index dt),
// newest first. A database failure passes as CdbException.
std::vector<CDate> ReadRateTableDates(platform::dao::CdbDatabase& mainDb, const char* table);
