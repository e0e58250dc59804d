#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/database.h"

// A firm's employee as the declaration lists show him (table ee of the firm's
// database): names cut to 30 and 15 characters, the PESEL to 11.
struct EmployeeEntry {
  std::int32_t id = 0;
  std::string surname;
  std::string firstName;
  std::string pesel;
};

// The employees in their stored order, or sorted as person lists are (surname
// and first name without regard to case, then PESEL). A database failure
// reaches the caller as its exception.
std::vector<EmployeeEntry> LoadEmployees(platform::dao::CdbDatabase& db, bool sorted);
