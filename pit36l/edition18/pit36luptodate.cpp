#include "pit36l/edition18/pit36luptodate.h"

namespace PIT36L18 {

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  static constexpr flat::CheckPlaces kPlaces{18, 19, 40, 25, 129};
  static constexpr flat::ComparedDeduction kCompared[] = {{33, "straty z lat ubiegłych"},
                                                          {34, "składki na ubezpieczenia społeczne"},
                                                          {70, "składki na ubezpieczenie zdrowotne"},
                                                          {38, "koszty kwalifikowane w roku podatkowym"}};
  flat::RecomputedCheck<PIT36LReturn> check(stored, kPlaces, kCompared, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L18
