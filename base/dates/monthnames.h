#pragma once

#include <cstdint>
#include <string>

// Capital three-letter month abbreviations "STY" ... "GRU" for months 1 to 12
// (the empty text for any other month).
std::string GetMonthAbbr(int month);
// The same with a dot: "STY." ... "GRU.".
std::string GetMonthAbbrDot(int month);
std::string GetMonthAbbrev(int month);

// The dotted abbreviation followed by the year: STY.2024.
std::string FormatMonthYear(int year, int month);
// The same for a MonthIndex (the empty text for 0).
std::string FormatMonthIndex(std::uint16_t index);
