#pragma once

#include <cstdint>
#include <vector>

// The interest-rate tables kept in the database folder as the files iratesl
// (statutory interest) and iratest (interest on tax arrears): entries in date
// order, each the date from which a rate applies and the rate in hundredths of
// a per cent.
struct InterestRateEntry {
  int year;
  int month;
  int day;
  int rate;  // hundredths of a per cent
};

const std::vector<InterestRateEntry>& StatutoryInterestRates();
const std::vector<InterestRateEntry>& TaxArrearsInterestRates();

// The file form: 6 bytes per entry, the day, the month, the year (16-bit) and
// the rate (16-bit), little-endian.
std::vector<unsigned char> EncodeInterestRates(const std::vector<InterestRateEntry>& entries);
