#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The values of the transfer archive's table files, both ways. The encoders
// and decoders here work on the bytes of a field as the file holds them
// (Windows-1250, or UTF-8 where a table says so); the conversion of texts
// between UTF-8 and the file's code page is the table line's (tsvline.h).
// No encoder fails and no decoder throws: what cannot be shown or read
// becomes an empty field, 0, false, zero or "PLN".

namespace kdx {

// --- Writing ---------------------------------------------------------------

// Multi-line text: LF, TAB, CR become the bytes 0xFF, 0xFE, 0xFD; with
// blankUndefined the five bytes Windows-1250 leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) become blanks. Nothing else changes.
std::string EncodeText(std::string_view bytes, bool blankUndefined);
// Single-line text: bytes below 0x20 become blanks (and, with
// blankUndefined, the undefined bytes too), then blanks at both ends go.
std::string EncodeLineText(std::string_view bytes, bool blankUndefined);
// Empty for 0, else signed decimal.
std::string EncodeInt(std::int32_t value);
// Empty for 0, else lower-case hexadecimal of the unsigned value.
std::string EncodeHex(std::uint32_t value);
// The amount in hundredths, rounded half away from zero; empty for zero, null
// or an overflow; "0" for an amount that is not zero but rounds to it.
std::string EncodeAmount(CAmount amount);
// The stored ten-thousandths of an amount; empty for zero.
std::string EncodeAmountUnits(CAmount amount);
// A floating value as an amount: its whole part and its fraction rounded half
// away from zero to ten-thousandths; null when it does not fit.
CAmount DoubleToAmount(double value);
// A floating value times 10,000 (0.8358 is 8358); empty for zero.
std::string EncodeScaledNumber(double value);
// A floating value in hundredths through an amount (1.5 is 150); empty for zero.
std::string EncodeFloatHundredths(double value);
// "YYYY-MM-DD" of a valid date of the years 1001 to 2200, else empty.
std::string EncodeDate(PackedDate date);
// The local time as "%Y-%m-%d %H:%M:%S"; empty for 0.
std::string EncodeDateTime(std::int64_t time);
// "1" or empty.
std::string FlagText(bool value);
// Three fields, each followed by a TAB: the code, the mantissa and the
// decimals, 0 written empty; three TABs for "PLN".
std::string EncodeCurrencyRate(const CurrencyRate& rate);
// Base64 without line breaks.
std::string EncodeBinary(std::string_view bytes);
// Empty for exactly "0", else the text.
std::string_view ZeroAsEmpty(std::string_view text);
// The line without the TABs at its end.
std::string_view TrimTrailingTabs(std::string_view line);

// --- Reading ---------------------------------------------------------------

// LF, TAB, CR back from 0xFF, 0xFE, 0xFD.
std::string DecodeText(std::string_view bytes);
// Decimal as the C conversion reads it: blanks, one sign, digits up to the
// first other character; 0 for none. The value's low 32 bits.
std::int32_t ParseIntText(std::string_view text);
// Unsigned decimal: 0 for empty; 4294967295 past the range; a '-' negates
// modulo 2^32.
std::uint32_t ParseULongText(std::string_view text);
// Unsigned hexadecimal: blanks, one sign and a 0x allowed; 0 for empty;
// 4294967295 past the range.
std::uint32_t ParseHexText(std::string_view text);
// True only for exactly "1".
bool ParseBoolText(std::string_view text);
// Hundredths back to an amount, truncated toward zero to ten-thousandths
// ("12345" is 123.45, "1.23456" is 0.0123); empty gives zero, never null.
CAmount ParseAmountText(std::string_view text);
// Ten-thousandths as a signed 32-bit decimal.
CAmount ParseAmountUnitsText(std::string_view text);
// A 64-bit decimal divided by the scale; 0 for empty.
double ParseScaledDouble(std::string_view text, std::uint16_t scale);
// "%d-%d-%d %d:%d:%d" as local time (seconds since 1970 UTC); 0 when six
// numbers are not there, out of range (before 1970, month, day of the month,
// hour, minute, second) or the moment cannot be had.
std::int64_t ParseDateTimeText(std::string_view text);
// A rate from its three fields; an empty code gives "PLN" at 1 (mantissa 1,
// no decimals) whatever the other two hold.
CurrencyRate ParseCurrencyRate(std::string_view code, std::string_view mantissa,
                               std::string_view decimals);
// "YYYY-MM-DD" (ParseXmlDate): 0 for a text that is no valid date.
PackedDate ParseDate(std::string_view text);
// Base64 back to bytes; nothing for a text that is not Base64.
std::optional<std::string> DecodeBinary(std::string_view text);

// --- Small rules the drivers share -----------------------------------------

// The packing's share of the export's progress: 1 below 20 steps, else a tenth.
int PackingShare(int total);
// The unpacking's share of the import's progress: 1 below 200 steps, else a
// hundredth.
int UnpackProgressSteps(int total);
// 0 for code 0, else ((code - 1) << 5) | 8 in 8 bits (a margin kind in a
// flags byte).
std::uint8_t PackCodeBits(std::uint8_t code);
// a - b with the null rules of CAmount.
CAmount AmountDifference(CAmount a, CAmount b);

}  // namespace kdx
