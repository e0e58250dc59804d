#pragma once

#include <cstdint>

#include "employertax/pit11/periodsums.h"
#include "employertax/pit40/pit40form.h"

// A new PIT-40 of an employee's year: the payer from the firm (its sole
// owner when he holds the whole share), the taxpayer from the employee, the
// year gathered from the payroll and the bills, and, up to 2011, a record of
// an earlier program version unless the register has a PIT-40 of the year.
// False when the firm, the employee, the payroll, the bills or table pit40
// cannot be read (told): no form opens then.
bool LoadPit40ForYear(std::int32_t firmId, std::int32_t employeeId, int year, Pit40Data& d,
                      Pit11PeriodSums& sums);

// The year's figures of the books, for the marks and Aktualizuj; false after
// a database failure (told).
bool GatherPit40Year(const Pit40Data& d, Pit11PeriodSums& sums);

// A stored PIT-40 read back: the PESEL of a taxpayer known by NIP, then the
// year gathered. False when something cannot be read (told).
bool CompleteStoredPit40(Pit40Data& d, Pit11PeriodSums& sums);
