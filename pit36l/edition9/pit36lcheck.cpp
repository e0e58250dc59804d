#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pitzg.h"
#include "pit36l/edition9/pit36lpg.h"

namespace PIT36L09 {

using flat::FailAt;

int PIT36LPg::Validate(int variant) {
  constexpr const char* kDeduction = "Suma odliczeń od dochodu nie może być większa niż dochód";
  if (HasBusiness() && Person && Person->nip.empty())
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  ctl::kNip);
  if (variant == 6 && Estate && !(P(18).IsZero() && P(19).IsZero() && P(22).IsZero()))
    return FailAt("W PIT-36LS nie można wykazywać przychodów, kosztów ani należnych zaliczek z działów specjalnych "
                  "produkcji rolnej",
                  ctl::kCorrection);
  // A deduction the chain cut below what its edit holds; an edit the
  // variant lacks holds nothing.
  auto capped = [&](int field) { return Number(field, variant) != 0 && P(field) < Typed(field); };
  if (capped(23)) return FailAt(kDeduction, ctl::kExempt);
  if (capped(25)) return FailAt(kDeduction, ctl::kLosses);
  LossSources = TrimBlanks(LossSources);
  if (!P(25).IsZero() && LossSources.empty())
    return FailAt("Trzeba podać źródła strat z lat ubiegłych", ctl::kLossSources);
  if (capped(26)) return FailAt(kDeduction, ctl::kDeceased);
  if (capped(27)) return FailAt(kDeduction, ctl::kSocial);
  if (P(27) < P(28)) {
    MsgBoxId(61253, MB_OK | MB_ICONEXCLAMATION);
    return ctl::kForeignSocial;
  }
  if (capped(29)) return FailAt(kDeduction, ctl::kIkze);
  if (capped(30)) return FailAt(kDeduction, ctl::kOther);
  if (P(47) < P(48)) {
    MsgBoxId(61253, MB_OK | MB_ICONEXCLAMATION);
    return ctl::kForeignHealth;
  }
  if (capped(50)) return FailAt("Suma odliczeń od podatku nie może być większa niż podatek", ctl::kOtherTax);
  if (P(111) < P(112))
    return FailAt("Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1", ctl::kR2);
  if (const int c = flat::CheckOpp(P(142), OppLimit(), KrsNumber, flat::kOpp1Question)) return c;
  if (pages.pitZg && P(15) < pages.pitZg->SumFirstAmount())
    return FailAt("W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane "
                  "w załącznikach PIT/ZG",
                  ctl::kBusinessRevenue);
  return 0;
}

}  // namespace PIT36L09
