#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"

// Small routines of the book and register printouts: amount texts of book
// cells, postal codes taken out of addresses, the column orders of the
// lump-sum record, and the key comparisons that group and sort register
// lines.

// A zero amount is empty with blank set, else "----"; other amounts with 2
// decimals, the regional separator and no grouping.
std::string FormatBookAmount(CAmount amount, bool blank);
inline std::string FormatBookAmountBlank(CAmount amount) { return FormatBookAmount(amount, true); }
// The name other callers know it by.
inline std::string FormatAmountOrBlank(CAmount amount) { return FormatBookAmount(amount, true); }

// Compares two texts without regard to letter case (Polish letters
// included): negative, 0 or positive.
int CompareTextNoCase(std::string_view a, std::string_view b);

// The text without its first postal code: two digits, '-' and three digits
// at the start or after ' ', ',', ';' or '.', followed by the end or one of
// those; the code goes with the one character after it.
std::string StripPostalCode(std::string_view text);

// The printed position of the lump-sum record's sum of an index in the
// layouts of 7 and of 9 rates; -1 for an index out of range.
int RyczaltColumnOrder7(int index);
int RyczaltColumnOrder9(int index);

// Keys of register lines: (date, document order) and (date, document order,
// document ID).
using PairKey = std::array<std::int32_t, 2>;
using TripleKey = std::array<std::int32_t, 3>;
bool PairKeyDiffers(const PairKey& a, const PairKey& b);
bool TripleKeyDiffers(const TripleKey& a, const TripleKey& b);
bool PairKeyLess(const PairKey& a, const PairKey& b);

// Amounts sorted by a key of three words.
struct AmountTriple {
  TripleKey key{};
  CAmount amount;
  // True when a's key is below b's, word by word.
  static bool Compare(const AmountTriple& a, const AmountTriple& b);
};
