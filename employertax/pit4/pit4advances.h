#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

// The payments by which a firm transferred the advances withheld from its
// employees: one row a month in table pit4_zal (the payroll's income card
// reads them through GetPit4AdvancePayDate).
struct Pit4AdvanceRow {
  int month = 0;  // MonthIndex the advances are for
  PackedDate payDate = 0;
  std::uint8_t way = 0;  // 0 bank transfer, 1 postal order, 2 cash
};

// "przelew bankowy", "przekaz pocztowy", "wpłata gotówki"; empty for any
// other value.
std::string Pit4AdvanceWayText(int way);

// The payment date proposed for the month: the 20th of the month after it.
PackedDate Pit4AdvanceDueDate(int month);

// What "new" proposes: after the current row's month the next one, paid on
// the 20th of the month after it; without a current row the month before
// today's, paid today, or on the 20th when today is later than that.
Pit4AdvanceRow ProposePit4Advance(const Pit4AdvanceRow* current, PackedDate today);

// Adds the row (oldMonth < 0) or replaces the row of oldMonth. A month that
// already has a row is refused with "Jest już wpis dla danego miesiąca" and
// nothing is written; other database failures are shown. False when refused.
bool StorePit4Advance(std::int32_t firmId, const Pit4AdvanceRow& row, int oldMonth);
// Deletes the month's row; false after a database failure (shown).
bool DeletePit4Advance(std::int32_t firmId, int month);
