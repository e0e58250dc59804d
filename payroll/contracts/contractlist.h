#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// One bill of the firm's list of contracts of a month, with the names stored
// on the bill.
struct ContractListEntry {
  std::int32_t employeeId = 0;
  std::string surname, firstName;
  int number = 0;
  PackedDate contractDate = 0, billDate = 0;
  CAmount docAmount, billAmount;
  bool flatRate = false;
};

// Every bill whose contract date falls in the month (year * 12 + month - 1),
// in order of number, however many; false after a database failure (shown),
// the list then empty.
bool LoadContractList(std::int32_t firmId, int month, std::vector<ContractListEntry>& out);
// By number alone, or by surname, first name (case aside, Polish order) and
// number.
void SortContractList(std::vector<ContractListEntry>& entries, bool byName);
