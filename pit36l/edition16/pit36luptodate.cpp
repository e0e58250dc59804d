#include "pit36l/edition16/pit36luptodate.h"

namespace PIT36L16 {

bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill) {
  flat::RecomputedCheck<PIT36LReturn> check(stored, fill);
  return flat::RunCheck(check);
}

}  // namespace PIT36L16
