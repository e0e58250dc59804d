#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vatregisters/print/columnchoice.h"

// The sales register printout ("Rejestr dostaw"): one row per register
// entry, one amount column per rate and kind of supply as the user chooses
// them, fitted on portrait or landscape pages in one or two parts.

namespace salesreg {

inline constexpr int kColumnCount = 18;
inline constexpr int kFirstAmountColumn = 2;

// The columns of the register (index as above: 0 goods name, 1 purchase
// document, 2 exempt ... 16, 17 taxi net and VAT).
struct ColumnDef {
  const char* line1;
  const char* line2;
  const char* line3;  // nullptr: the declaration position below
  int position;       // n of "(poz.B+n)", or -1
  int width;
};
const ColumnDef& Column(int index);
// The first declaration position of a period: 10 from April 2013, 20 before.
int FirstPosition(int year, int firstMonth);
// The caption's third line of a column for a period's first position.
std::string ThirdLine(int index, int firstPosition);

// The columns of a choice of groups (the fifteen dialog values), in order.
std::vector<int> ColumnsOfGroups(const salescols::Values& values);

// How the chosen columns are laid out on the pages.
struct Layout {
  bool fits = false;
  bool landscape = false;
  bool twoParts = false;
  std::vector<int> partOne;  // chosen columns printed in part I
  std::vector<int> partTwo;
  std::vector<int> widths;   // per column index: the width after spreading
  int nameWidth = 42;
  int addressWidth = 0;  // 0: no address column
};
Layout FitColumns(const std::vector<int>& chosen);

// The printout (firm, the three booking options handed to the correction
// report, firm name, year, first and last month).
void PrintSalesRegisterColumns(std::int32_t firmId, int modeA, int modeB, int modeC,
                               const std::string& firmName, int year, int firstMonth,
                               int lastMonth);

}  // namespace salesreg

using salesreg::PrintSalesRegisterColumns;
