#pragma once

#include <cstdint>
#include <string>

#include "base/amount/ratio.h"

// VAT rate codes and scales. A line that carries VAT stores a one-byte rate
// code; what rate a code stands for depends on the scale in force, a set of
// rates the law changed from a given month. Constant data and pure lookups.

// Codes 0 to 11 are known; 12 and above come from a newer version.
inline constexpr std::uint8_t kVatRateCodeCount = 12;
// Scales 0 (from May 2004), 1 (from May 2008) and 2 (from January 2011).
inline constexpr std::uint8_t kVatScaleCount = 3;

// The named rate codes.
namespace vatcode {
inline constexpr std::uint8_t kBasic = 0;
inline constexpr std::uint8_t kReduced = 1;
inline constexpr std::uint8_t kZero = 2;
inline constexpr std::uint8_t kExempt = 3;
inline constexpr std::uint8_t kSuperReduced = 7;
inline constexpr std::uint8_t kNotSubject = 9;
inline constexpr std::uint8_t kFarmer = 10;
inline constexpr std::uint8_t kTaxi = 11;
}  // namespace vatcode

// The rate of a code under a scale (0 to 2): a fixed code's own rate, a slot
// code's rate in the scale's row. A code of 12 or more counts as code 0.
CRatio VatRateForCode(std::uint8_t code, std::uint8_t scale);
// The rate in the scale's row at the slot of a slot-kind code (0 for a code of
// fixed kind).
CRatio VatScaleSlotRate(std::uint8_t scale, std::uint8_t code);
// "zw." for code 3, "n/p" for code 9, else the rate as a percentage ("23%",
// "0%", "8,5%" with the regional decimal separator).
std::string VatRateText(std::uint8_t code, std::uint8_t scale);
// The same, but empty whenever the rate is 0 (codes 2, 3 and 9).
std::string VatRateTextOrEmpty(std::uint8_t code, std::uint8_t scale);
// The name of the code in the rate combo, empty for a code the combo does not
// list.
std::string VatRateCategoryName(std::uint8_t code);
// The fixed non-zero rates of earlier law (codes 4, 5, 6 and 8), which the
// rate combo does not offer.
bool IsFixedVatRateCode(std::uint8_t code);

// False for codes below 12; for a newer code shows that this version does
// not know it and gives true.
bool WarnUnknownVatRate(std::uint8_t code);
// False for scales 0 to 2; for a newer scale gives true, after telling the
// user unless quiet.
bool WarnUnknownVatScale(std::uint8_t scale, bool quiet);

// The scale in force in a month (MonthIndex, 0 = no month, which gives the
// newest scale).
std::uint8_t VatScaleForMonth(std::uint16_t monthIndex);
std::uint8_t VatScaleForYearMonth(int year, int month);
std::uint8_t VatScaleForToday();
// The scale's first month (MonthIndex); 0 for a scale above 2.
std::uint16_t VatScaleStartMonth(std::uint8_t scale);

// The rate combo: its eight rows in listing order.
struct VatComboRow {
  std::uint8_t code;
  const char* name;
};
inline constexpr int kVatComboRowCount = 8;
const VatComboRow* VatComboRows();
// The row of a code in the combo, or -1 when the combo does not list it.
int VatComboRowOfCode(std::uint8_t code);

// The scales the scale combo lists for a month: first to last (none when
// first is above last); the combo's default scale is the one given.
struct VatScaleRange {
  std::uint8_t first = 0;
  std::uint8_t last = 0;
};
VatScaleRange VatScaleComboRange(int year, int month, std::uint8_t countBack,
                                 std::uint8_t defaultScale);
