#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"

// The periods of the PIT-11 information from 2019: those already covered in
// the e-declaration register, the gaps between them and the stretch up to
// today, each offered as a correction (a sent one) or a new information.

struct Pit11Period {
  PackedDate from = 0, thru = 0;
  std::uint8_t number = 0;  // P_5 of the stored information; 0 for an offered period
  bool sent = false;
  // Sent, and its answer not known (status 3000): it may have been filed.
  bool unknown = false;
};

// P_5 of a stored information, cut to a byte; 1 when it is absent (or the
// text cannot be read).
std::uint8_t ReadInformationNumber(const std::string& xml);

// The rows of the period chooser, sorted by thru date, and the largest stored
// number. False after a register read error (shown): a partial list could
// offer a number already used.
bool ListPit11Periods(std::int32_t firmId, std::int32_t employeeId, int year, PackedDate today,
                      std::vector<Pit11Period>& rows, int& largestNumber);

struct Pit11PeriodChoice {
  PackedDate from = 0, thru = 0;
  bool correction = false;
  int number = 0;
};
// A sent row gives its correction with its own number, any other a new
// information numbered after the largest.
Pit11PeriodChoice Pit11ChoiceOfRow(const Pit11Period& row, int largestNumber);
