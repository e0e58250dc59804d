#pragma once

#include <functional>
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

// Calls row for each row of the date in a rate table (NBP or ECB), in the
// order of its index dt. A database failure passes as CdbException.
void ForEachRateOfDate(platform::dao::CdbDatabase& mainDb, const char* table, const CDate& date,
                       const std::function<void(platform::dao::CdbRecordset&)>& row);

// The distinct dates of a rate table (NBP or ECB, read through its index dt),
// newest first. A database failure passes as CdbException.
std::vector<CDate> ReadRateTableDates(platform::dao::CdbDatabase& mainDb, const char* table);
