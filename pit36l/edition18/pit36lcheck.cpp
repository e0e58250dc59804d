#include "pit36l/edition18/pit36lpg.h"

namespace PIT36L18 {

int PIT36LPg::Validate(int) {
  if (const int c = CheckBusinessNip()) return c;
  if (const int c = CheckDeducted(31, ctl::kExempt63b)) return c;
  if (const int c = CheckDeducted(33, ctl::kLosses)) return c;
  if (const int c = CheckLossSources()) return c;
  if (P(59) < P(61))
    return flat::FailAt("Nieodliczone w poprzednich latach wierzytelności i zobowiązania nie mogą być większe niż "
                        "podstawa obliczenia podatku",
                        ctl::kDecrease);
  if (const int c = CheckAdditionTitles()) return c;
  if (const int c = CheckDeducted(34, ctl::kSocial)) return c;
  return CheckSettlement(flat::kOpp1Question);
}

}  // namespace PIT36L18
