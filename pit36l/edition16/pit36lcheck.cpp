#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pitzg.h"
#include "pit28/pagechecks.h"
#include "pit36l/edition16/pit36lpg.h"

namespace PIT36L16 {

using flat::FailAt;

int PIT36LPg::Validate(int variant) {
  constexpr const char* kDeduction = "Suma odliczeń od dochodu nie może być większa niż dochód";
  if (pages.pitB && pages.pitB->HasData() && Person && Person->nip.empty())
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  ctl::kNip);
  if (P(32) < Typed(32)) return FailAt(kDeduction, ctl::kExempt);
  if (P(34) < Typed(34)) return FailAt(kDeduction, ctl::kLosses);
  LossSources = TrimBlanks(LossSources);
  if (!P(34).IsZero() && LossSources.empty())
    return FailAt("Trzeba podać źródła strat z lat ubiegłych", ctl::kLossSources);
  if (variant == 1) {
    AdditionTitles = NormalizeSpaces(AdditionTitles);
    if (!P(66).IsZero() && AdditionTitles.empty())
      return FailAt("Trzeba podać tytuły doliczeń do podatku", ctl::kAdditionTitles);
  }
  if (P(35) < Typed(35)) return FailAt(kDeduction, ctl::kSocial);
  const bool socialAbroad = P(35) < P(36);
  if (socialAbroad || P(69) < P(70)) {
    MsgBoxId(61253, MB_OK | MB_ICONEXCLAMATION);
    return socialAbroad ? ctl::kSocialAbroad : ctl::kHealthAbroad;
  }
  if (P(132) < P(133))
    return FailAt("Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1", ctl::kR2);
  if (const int c = flat::CheckOpp(P(164), OppLimit(), KrsNumber, flat::kOpp1Question)) return c;
  if (pages.pitZg && P(24) < pages.pitZg->SumFirstAmount())
    return FailAt("W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane "
                  "w załącznikach PIT/ZG",
                  ctl::kBusinessIncome);
  return pit28::CheckRefundAccount(P(137), {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

}  // namespace PIT36L16
