#include "pit36l/edition16/pit36luptodate.h"

namespace PIT36L16 {

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  static constexpr flat::CheckPlaces kPlaces{18, 19, 42, 26, 129};
  static constexpr flat::ComparedDeduction kCompared[] = {{34, "straty z lat ubiegłych"},
                                                          {35, "składki na ubezpieczenia społeczne"},
                                                          {69, "składki na ubezpieczenie zdrowotne"},
                                                          {40, "koszty kwalifikowane w roku podatkowym"}};
  flat::RecomputedCheck<PIT36LReturn> check(stored, kPlaces, kCompared, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L16
