#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small number texts and the bit helpers of month selections.

// An unsigned whole number with the locale decimal separator before its last
// `decimals` digits: (12345, 2) gives 123,45 and (5, 2) gives 0,05. With
// decimals 0 the digits are followed by the separator.
std::string FormatFixedDecimal(std::uint64_t value, int decimals);

// The empty text for 0, otherwise "%02d".
std::string FormatTwoDigits(int n);

// The empty text for 0, otherwise lower-case hexadecimal (negative numbers as
// their 32-bit two's complement).
std::string FormatHex(long n);

// False when a character is not a digit or the value does not fit; otherwise
// the value (0 for the empty text) and true.
bool ParseDigitsLong(std::string_view text, long* value);

// The number at the start of the text when it is 1 to 13, otherwise 0.
int ParseMonthNumber(std::string_view text);

int CountSetBits(std::uint32_t n);

// Bits from - 1 to to - 1 set (months 1 to 12 give 0xFFF); 0 when to is below
// from.
std::uint32_t MakeMonthMask(int from, int to);
