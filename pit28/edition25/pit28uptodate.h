#pragma once

#include <string>
#include <vector>

// What the up-to-date check of a stored return found.
namespace PIT28_25 {

struct UpToDateFindings {
  std::vector<std::string> items;  // the changed items, in the check's order
  bool plural = false;             // the noun of a single item is plural
  int ownRevenue = 0;              // 0 confirmed, 1 cannot be told, 2 changed
  bool partnershipsChanged = false;
};

// The question of the check, empty when the return is up to date.
std::string UpToDateQuestion(UpToDateFindings f);

}  // namespace PIT28_25
