#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/amount/amount.h"

// Puts the document register behind the seams that lower layers ask through:
// a firm's own monthly figures for its income sources (SetFirmFiguresSource):
// the lump-sum revenue by rate, and the revenue and costs of the tax book
// with the changes between its stocktakings. Called once at the program's
// start.
void InstallDocumentsServices();

// A firm's stocktakings of a year as the tax book keeps them: slot 0 the end
// of the year before, slots 1 to 12 the ends of the months, and the flag that
// the end-of-year one counts in the December advance.
struct FirmStockTakes {
  std::array<bool, 13> present{};
  std::array<CAmount, 13> values{};
  bool decemberFlag = false;
  // Slot 0 is the opening of 0 of the year the business began, none having
  // been typed.
  bool openingAssumed = false;
  // In the year the business began, the slot its start stocktaking was
  // typed in, now slot 0 (-1 when none was moved there).
  int openingSlot = -1;
};

// Reads a firm's stocktakings of a year; false after a failure it has shown.
// The tax book installs it; without one a firm has no stocktakings here.
using StockTakeReader = std::function<bool(std::int32_t firmId, int year, FirmStockTakes& out)>;
StockTakeReader SetStockTakeReader(StockTakeReader reader);

// Adds to the costs of a month the change from the stocktaking before it to
// the one at its end (the earlier value less the later one), for each month
// that ends with a stocktaking and has one before it. With yearEndByFlag the
// end-of-year stocktaking of a year from 2012 counts only under its December
// flag (the December advance); otherwise it always counts.
void AddStockTakeChanges(const FirmStockTakes& stock, int year, bool yearEndByFlag,
                         CAmount costs[12]);
