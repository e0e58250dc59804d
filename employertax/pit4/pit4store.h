#pragma once

#include <cstdint>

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
