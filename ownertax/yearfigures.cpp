#include "ownertax/yearfigures.h"

std::optional<CAmount> LinearHealthLimit(int year) {
  for (const LinearHealthLimitRow& r : kLinearHealthLimits)
    if (r.year == year) return CAmount::FromParts(r.zloty, 0);
  return std::nullopt;
}

std::string NoLinearHealthLimitText(int year) {
  return "Brak limitu odliczenia składek zdrowotnych na rok " + std::to_string(year) +
         " (ogłasza go Minister Finansów w grudniu roku poprzedniego). Ta wersja programu go nie zna, "
         "więc składek zdrowotnych nie odlicza - sprawdź, czy jest nowsza wersja programu.";
}
