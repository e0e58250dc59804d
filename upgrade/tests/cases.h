#pragma once

#include <functional>
#include <vector>

#include "upgrade/tests/upgradetest.h"

// The designed cases of the steps, each put into a folder of the
// generation it starts from and checked once the folder is at the current
// generation.
namespace upgradetest {

struct Case {
  const char* name;
  int generation;
  std::function<void(Folder& folder)> setup;
  std::function<void(Folder& folder, const UpgradeRun& run)> check;
};

std::vector<Case> CasesTo15();
std::vector<Case> CasesTo22();
std::vector<Case> CasesTo38();
std::vector<Case> CasesTo55();
std::vector<Case> CasesFrom57();

// The databases of the folder the cases are put into.
inline constexpr const char* kMain = "MAIN.MDB";
inline constexpr const char* kFirm = "FRM0001.MDB";
inline constexpr const char* kOwner = "WSL0001.MDB";

// A document of the register with the given figures (the rest cleared).
DocRecord Document(const std::function<void(DocRecord&)>& fill);
dao::Variant Long(std::int32_t value);
dao::Variant Short(std::int16_t value);
inline dao::Variant Text(const char* text) { return dao::Variant::Text(text); }

}  // namespace upgradetest
