#pragma once

#include <cstdint>
#include <string>

#include "base/amount/ratio.h"
#include "firms/incomesources.h"  // kLumpSumPositions

// Lump-sum rates by tax year. A rate code (one byte stored with every
// lump-sum document and as a firm's default) and a rate position (index 0 to
// 8 of every nine-amount array of revenue by rate).

inline constexpr std::uint8_t kLumpSumCode131 = 131;  // 8.5 % up to the threshold, 12.5 % above

// The position of a rate code, -1 for a code that is none of 1 to 8 and 131.
int RatePositionOfCode(std::uint8_t code);

// The rate (ten-thousandths) and text of a position in a tax year; a position
// above 8 gives 0 and "?!".
CRatio GetLumpSumRate(int year, int position);
std::string GetLumpSumRateText(int year, int position);

struct RateEntry {
  std::uint8_t code;
  const char* text;
};
// The rate codes offered in a tax year, in display order.
const RateEntry* GetRateList(int year);
int GetRateListCount(int year);
// The text of a code in the year's list; "" when the year does not offer it.
std::string GetRateCodeText(int year, std::uint8_t code);

// The rate columns of the lump-sum computation and its printout.
int RateColumnCount(int year);
int RatePositionOfColumn(int year, int column);
int RateColumnOfPosition(int year, int position);
