#pragma once

#include <cstdint>
#include <string>

#include "base/dates/date.h"
#include "base/dates/packeddate.h"

// Date and time texts of fixed form, independent of the regional settings.

// "%02d-%02d-%04d" of day, month and year; the empty text for the null date.
std::string FormatDateDMY(const CDate& date);
// The same of a packed date; the empty text for 0.
std::string FormatDateDMY(PackedDate date);

// A document number of the form number/month/year; "brak daty" for date 0.
std::string FormatNumberMonthYear(long number, PackedDate date);

// The local time of a 64-bit time value as "%Y-%m-%d %H:%M:%S", or without the
// seconds; the empty text for 0.
std::string FormatTime64(std::int64_t time, bool withSeconds);
