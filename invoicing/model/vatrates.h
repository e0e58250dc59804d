#pragma once

#include <cstdint>

#include "base/dates/date.h"
#include "invoicing/model/clipinvoice.h"

// The rates of the twelve codes in a rate set.
VatRateTable VatRatesOfSet(std::uint8_t rateSet);
// The rate set in force on a date (the newest for no date).
std::uint8_t VatSetForDate(const CDate& date);
