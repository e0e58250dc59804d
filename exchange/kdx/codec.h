#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/text/outsidevalue.h"

// The values of the transfer archive's table files, both ways. The encoders
// and decoders here work on the bytes of a field as the file holds them
// (Windows-1250, or UTF-8 where a table says so); the conversion of texts
// between UTF-8 and the file's code page is the table line's (tsvline.h).
// No encoder fails: what cannot be shown becomes an empty field. No decoder
// guesses: a field is read whole or answered as not read.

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
// The amount exactly, in hundredths with the decimals a grosz does not hold
// ("1234.56" for 12.3456, "1234" for 12.34): the form the readers of
// hundredths take; empty for zero or null.
std::string EncodePreciseAmount(CAmount amount);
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
//
// Every parser reads its field whole, through the base's one reading of
// outside values, and answers whether it did; a field it does not read leaves
// the output untouched, so that the caller reports it instead of storing 0,
// zero, no date or its leading digits. An empty field is the value the
// writers write empty (0, zero, false, no date, no time).

// LF, TAB, CR back from 0xFF, 0xFE, 0xFD.
std::string DecodeText(std::string_view bytes);
// A decimal within min..max (blanks around and a sign allowed); empty is 0,
// not read when 0 is outside min..max.
ReadAnswer ParseIntText(std::string_view text, std::int32_t& out,
                        std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                        std::int32_t max = std::numeric_limits<std::int32_t>::max());
// An unsigned 32-bit decimal; one written from a signed member (-2^31 on)
// is taken modulo 2^32.
ReadAnswer ParseULongText(std::string_view text, std::uint32_t& out);
// Hexadecimal digits of either case (no sign, no "0x") up to max.
ReadAnswer ParseHexText(std::string_view text, std::uint32_t& out,
                        std::uint32_t max = std::numeric_limits<std::uint32_t>::max());
// "1" is true, "0" false; nothing else is a flag.
ReadAnswer ParseBoolText(std::string_view text, bool& out);
// Hundredths back to an amount: "12345" is 123.45, "12345.67" 123.4567 (at
// most two decimals, which ten-thousandths hold exactly); never null.
ReadAnswer ParseAmountText(std::string_view text, CAmount& out);
// Ten-thousandths as a signed 32-bit decimal.
ReadAnswer ParseAmountUnitsText(std::string_view text, CAmount& out);
// A signed 64-bit decimal divided by the scale.
ReadAnswer ParseScaledDouble(std::string_view text, std::uint16_t scale, double& out);
// "YYYY-MM-DD HH:MM:SS" as local time (seconds since 1970 UTC), from 1970
// on; a day that does not exist or a moment the local clock skips is not
// read.
ReadAnswer ParseDateTimeText(std::string_view text, std::int64_t& out);
// A rate from its three fields: an empty code gives "PLN" at 1 (mantissa 1,
// no decimals) whatever the other two hold; else the first three characters
// of the code (none of them a NUL, which would cut it), the mantissa (0 to
// 2^32 - 1, empty 0) and the decimals (0 to 255).
// When not read, unreadField (if given) is 0 for the code, 1 for the
// mantissa, 2 for the decimals.
ReadAnswer ParseCurrencyRate(std::string_view code, std::string_view mantissa,
                             std::string_view decimals, CurrencyRate& out,
                             int* unreadField = nullptr);
// "YYYY-MM-DD" of a day of the years 1001 to 2200 (the program's dates).
ReadAnswer ParseDate(std::string_view text, PackedDate& out);
// Base64 back to bytes; nothing for a text that is not Base64.
[[nodiscard]] std::optional<std::string> DecodeBinary(std::string_view text);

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
