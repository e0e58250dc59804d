#include "base/msgbox/msgbox.h"
#include "pit36l/edition16/pit36lpg.h"

namespace PIT36L16 {

int PIT36LPg::Validate(int variant) {
  if (const int c = CheckBusinessNip()) return c;
  if (const int c = CheckDeducted(32, ctl::kExempt)) return c;
  if (const int c = CheckDeducted(34, ctl::kLosses)) return c;
  if (const int c = CheckLossSources()) return c;
  if (variant == 1)
    if (const int c = CheckAdditionTitles()) return c;
  if (const int c = CheckDeducted(35, ctl::kSocial)) return c;
  const bool socialAbroad = P(35) < P(36);
  if (socialAbroad || P(69) < P(70)) {
    MsgBoxId(61253, MB_OK | MB_ICONEXCLAMATION);
    return socialAbroad ? ctl::kSocialAbroad : ctl::kHealthAbroad;
  }
  return CheckSettlement(flat::kOpp1Question);
}

}  // namespace PIT36L16
