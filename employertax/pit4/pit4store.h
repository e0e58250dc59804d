#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "employertax/pit4/pit4form.h"

// Fills the form of f.firmId, f.year and f.month: the payer from the firm
// record, groups 1 and 8 and positions 46 to 48 from the payroll lists paid in
// the month, position 50 from the bills dated in it, and the row stored for
// the month when there is one (else the computed figures); the signer of the
// newest row up to the month is proposed. False when the firm cannot be
// loaded or a table cannot be read (told): no form may open then, since
// partial sums would be proposed as the books' figures.
bool ComputePit4Month(Pit4Form& f);

// Only the payroll's and the bills' figures of the month (no stored row);
// false after a database failure (told).
bool ComputePit4Figures(std::int32_t firmId, int year, int month, bool countApprentices,
                        Pit4Computed& out);

// Writes the row of the month into table pit4 (added or replaced); false
// after a database failure (told).
bool SavePit4(const Pit4Form& f);

// The values of a PIT-4 that the lists and bills give (groups 1 and 8,
// positions 46 to 48 and 50) where the form's differ from its computed ones,
// stored beside computed ("LIP.2022: zaliczki (wynagrodzenia) w PIT-4
// 2 697, wg list płac i rachunków 5 394"); a form of a month without a
// stored row says so. Empty when none differs.
std::string Pit4DifferenceLine(const Pit4Form& f);

// The PIT-4 months of the year that are not what the lists paid in each
// month and the bills dated in it give now (the advances are withheld in the
// month of payment, PIT act art. 42 ust. 2 pkt 1 with art. 32 ust. 1): a
// stored row that differs, and with missingToo a month without a row where
// they give figures. Only the months given (1 to 12; empty: all), and only
// from the year's first month of the firm's payroll lists (their months or
// payouts) or bills on (the months before it were kept without them).
// lines: a Pit4DifferenceLine each. False after a failure (told).
bool StalePit4Months(std::int32_t firmId, int year, const std::vector<int>& months, bool missingToo,
                     std::vector<std::string>& lines);

// After a command stored lists paid in these tax months (MonthIndex) or moved
// a payout between them: their stored PIT-4 rows that the lists no longer
// give are named (the program's handler of the payroll's
// SetPayoutMonthsChangedHandler).
void TellStalePit4Months(std::int32_t firmId, const std::vector<int>& taxMonths);
