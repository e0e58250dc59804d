#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

// One-page summaries of a month range of a firm's year from its monthly
// sums: the tax book's columns, or the lump-sum record's revenue by rate.

// The identification lines a summary's head shows.
struct FirmHead {
  std::string fullName;
  std::string address;
  std::string nip;
  std::string regon;
};

// "Podsumowanie księgi przychodów i rozchodów": the column of research and
// development costs is shown from 2017, in 2016 from a business start on or
// after 8 April 2016 or when a month from January to the last has the mark.
void PrintBookSummaryRange(std::int32_t firmId, const FirmHead& head, PackedDate businessStart,
                           int year, int firstMonth, int lastMonth);

// Whether the summary shows column 16: 1 shown, -1 not, 0 undecided (the
// months' marks decide).
int ResearchColumnState(int year, PackedDate businessStart);

// "Podsumowanie ewidencji przychodów" in the layout of the tax year.
void PrintRyczaltSummaryRange(std::int32_t firmId, const FirmHead& head, int year, int firstMonth,
                              int lastMonth);
