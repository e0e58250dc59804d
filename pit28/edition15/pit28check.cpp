#include "base/msgbox/msgbox.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "pit28/edition15/pit28pg.h"
#include "pit28/pagechecks.h"

namespace PIT28_15 {
namespace {

using pit28::FailAt;

constexpr int kIdEdit = 4322, kOffice = 4323, kSocialAbroad = 2512, kHealthAbroad = 2520, kExempt20 = 2525,
              kYear = 2524, kPitDFiler = 2544, kSpouseOffice = 6756;

int FailId(int stringId, int control) {
  MsgBoxId(stringId, MB_OK);
  return control;
}

}  // namespace

bool PIT28Pg::CheckRevenueSigns() const {
  const std::pair<Row, const char*> rows[] = {
      {Row::Own, "Przychód z działalności na własne nazwisko wg stawki %s nie może być ujemny"},
      {Row::Partner, "Przychód ze spółek wg stawki %s nie może być ujemny"},
      {Row::Rental, "Przychód z najmu wg stawki %s nie może być ujemny"},
  };
  for (const auto& [row, format] : rows)
    for (int k = 0; k < kColumns; ++k)
      if (pit28::NegativeAt(V(row, k), format, GetLumpSumRateText(TaxYear, k).c_str())) return true;
  return false;
}

int PIT28Pg::ValidateMainPage() {
  const bool hasRows = Rows && !Rows->empty();
  if (Persons && Persons[0].nip.empty() && (hasRows || !V(Row::Own, kTotal).IsZero()))
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  kIdEdit);
  if (VariantIndex >= 7 && IsPit28S) {
    if (!V(Row::Rental, kTotal).IsZero()) return FailAt("W PIT-28S nie można wykazać przychodów z najmu", kOffice);
    if (!V(Row::Social).IsZero()) return FailAt("W PIT-28S nie można odliczać składek ZUS", kOffice);
    if (!V(Row::Health).IsZero()) return FailAt("W PIT-28S nie można odliczać składek zdrowotnych", kOffice);
    if (HasHousingDeductions()) return FailAt("W PIT-28S nie można odliczać wydatków mieszkaniowych", kOffice);
  }
  if (V(Row::Social) < V(Row::SocialAbroad)) return FailId(61253, kSocialAbroad);
  if (V(Row::Health) < V(Row::HealthAbroad)) return FailId(61253, kHealthAbroad);
  if (V(Row::Exempt20).IsNegative()) return FailAt("20% należnego ryczałtu nie może być ujemne", kExempt20);
  if (CAmount() < V(Row::Exempt20) && ExemptionYear < TaxYear - 5)
    return FailAt("Rok objęty zwolnieniem nie może być wcześniejszy niż " + std::to_string(TaxYear - 5), kYear);
  if (HasHousingDeductions() && PitDFiler == 0)
    return FailAt("Są odliczenia mieszkaniowe, więc należy wskazać kto dołącza PIT/D", kPitDFiler);
  if (PitDFiler == 2 && SpouseTaxOffice.empty()) return FailAt("Trzeba podać urząd skarbowy małżonka", kSpouseOffice);
  if (const int focus = pit28::CheckOpp(V(Row::Opp), OppAmountOf(V(Row::TaxDue)), KrsNumber, 61251)) return focus;
  // No currency on this form: an account is checked without one.
  static const std::string kNoCurrency;
  return pit28::CheckRefundAccount(V(Row::Overpay), {AccountHolder, AccountIban, AccountSwift, kNoCurrency});
}

}  // namespace PIT28_15
