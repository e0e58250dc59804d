#pragma once

#include <cstdint>

#include "zus/health/healthreaders.h"

// An owner's health contribution of one month (from 2022) as the monthly ZUS
// settlement takes it, in the answers of GetHealthContribForMonth and
// GetLumpHealthContribForMonth. A contribution year whose health table was
// saved answers from its stored row; a year never saved answers what the table
// shows when it is opened (computed from the books with the tax hub's inputs),
// so that a table not yet opened never counts as a zero contribution. The
// year before's settlement of April is taken the same way. False after a
// failure told; a year whose table cannot be computed (no payroll parameters
// valid in February) is refused with a message naming the owner and the month.
bool GetOwnerPitHealthForSettlement(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                                    ZusAnnualHealth& annual);
bool GetOwnerLumpHealthForSettlement(std::int32_t ownerId, int year, int month, bool& found, MonthHealth& out,
                                     ZusAnnualHealth& annual);
