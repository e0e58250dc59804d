#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

// One person of the NFZ report: the health contributions charged on the
// lists of the ZUS month and those by the month's rate.
struct NfzPerson {
  std::string surname, firstName;
  std::string pesel;  // the rows' key: a PESEL, or "*" and the employee ID
  std::int32_t employeeId = 0;
  CAmount charged, byRate;
};

// The persons of the payroll lists of the ZUS month (MonthIndex) of whom a
// row was charged less than its health base times the rate, sorted by name.
// A person's rows under his PESEL and under "*" and his ID are one person.
// False after a database failure (shown): part of the lists would pass for
// all of them.
bool CollectNfzReport(std::int32_t firmId, int zusMonth, CRatio rate,
                      std::vector<NfzPerson>& people);

// Command 42242: "Raport dla NFZ za <month>" ("NFZ", landscape, 40 persons a
// page), or string 65338 when every contribution followed the rate. Nothing
// is made after a database failure. True when the file was written.
bool PrintNfzReport(std::int32_t firmId, int year, int month);
