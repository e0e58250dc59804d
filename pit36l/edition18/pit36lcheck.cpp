#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pitzg.h"
#include "pit28/pagechecks.h"
#include "pit36l/edition18/pit36lpg.h"

namespace PIT36L18 {

using flat::FailAt;

int PIT36LPg::Validate(int) {
  constexpr const char* kDeduction = "Suma odliczeń od dochodu nie może być większa niż dochód";
  if (pages.pitB && pages.pitB->HasData() && Person && Person->nip.empty())
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  ctl::kNip);
  if (P(31) < Typed(31)) return FailAt(kDeduction, ctl::kExempt63b);
  if (P(33) < Typed(33)) return FailAt(kDeduction, ctl::kLosses);
  LossSources = TrimBlanks(LossSources);
  if (!P(33).IsZero() && LossSources.empty())
    return FailAt("Trzeba podać źródła strat z lat ubiegłych", ctl::kLossSources);
  if (P(59) < P(61))
    return FailAt("Nieodliczone w poprzednich latach wierzytelności i zobowiązania nie mogą być większe niż "
                  "podstawa obliczenia podatku",
                  ctl::kDecrease);
  AdditionTitles = NormalizeSpaces(AdditionTitles);
  if (!P(67).IsZero() && AdditionTitles.empty())
    return FailAt("Trzeba podać tytuły doliczeń do podatku", ctl::kAdditionTitles);
  if (P(34) < Typed(34)) return FailAt(kDeduction, ctl::kSocial);
  if (P(132) < P(133))
    return FailAt("Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1", ctl::kR2);
  if (const int c = flat::CheckOpp(P(164), OppLimit(), KrsNumber, flat::kOpp1Question)) return c;
  if (pages.pitZg && P(23) < pages.pitZg->SumFirstAmount())
    return FailAt("W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane "
                  "w załącznikach PIT/ZG",
                  ctl::kBusinessRevenue);
  return pit28::CheckRefundAccount(P(137), {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

}  // namespace PIT36L18
