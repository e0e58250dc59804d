#include "pit28/edition24/pit28pg.h"
#include "pit28/pagechecks.h"

namespace PIT28_24 {
namespace {

using pit28::FailAt;
using pit28::NegativeAt;

constexpr int kIdEdit = 4322, kOffice = 4323, kDecreases = 8280, kAdditions = 8291, kYear = 2524,
              kPitDFiler = 2544, kSpouseOffice = 6756;

constexpr const char* kRateTexts[kBusinessColumns] = {"3", "5,5", "8,5", "10", "12,5", "15", "17"};

}  // namespace

bool PIT28Pg::CheckRevenueSigns() const {
  for (int b = 0; b < kBusinessColumns; ++b)
    if (NegativeAt(P(19 + b), "Przychód z działalności na własne nazwisko wg stawki %s%% nie może być ujemny",
                   kRateTexts[b]))
      return true;
  for (int b = 0; b < kBusinessColumns; ++b)
    if (NegativeAt(P(27 + b), "Przychód ze spółek na własne nazwisko wg stawki %s%% nie może być ujemny",
                   kRateTexts[b]))
      return true;
  return NegativeAt(P(35), "Przychód z najmu wg stawki %s%% nie może być ujemny", "8,5") ||
         NegativeAt(P(36), "Przychód z najmu wg stawki %s%% nie może być ujemny", "12,5");
}

int PIT28Pg::ValidateMainPage() {
  const bool hasRows = Rows && !Rows->empty();
  if (Persons && Persons[0].nip.empty() && (hasRows || !P(26).IsZero()))
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  kIdEdit);
  if (IsPit28S) {
    if (!P(37).IsZero()) return FailAt("W PIT-28S nie można wykazać przychodów z najmu", kOffice);
    if (!P(79).IsZero()) return FailAt("W PIT-28S nie można odliczać składek ZUS", kOffice);
    if (!P(190).IsZero()) return FailAt("W PIT-28S nie można odliczać składek zdrowotnych", kOffice);
    if (HasHousingDeductions()) return FailAt("W PIT-28S nie można odliczać wydatków mieszkaniowych", kOffice);
  }
  if (P(150) < P(151))
    return FailAt("Wartość nieodliczonych w poprzednich latach wierzytelności i zobowiązań zmniejszających przychody "
                  "nie może być większa niż łączne przychody po zwiększeniach i zmniejszeniach",
                  kDecreases);
  if (P(186) < P(187))
    return FailAt("Doliczenia wg art.12 ust.12 nie mogą być większe niż wszystkie doliczenia do ryczałtu", kAdditions);
  if (CAmount() < P(196) && ExemptionYear < TaxYear - 5)
    return FailAt("Rok objęty zwolnieniem nie może być wcześniejszy niż " + std::to_string(TaxYear - 5), kYear);
  if (HasHousingDeductions() && PitDFiler == 0)
    return FailAt("Są odliczenia mieszkaniowe, więc należy wskazać kto dołącza PIT/D", kPitDFiler);
  if (PitDFiler == 2 && SpouseTaxOffice.empty()) return FailAt("Trzeba podać urząd skarbowy małżonka", kSpouseOffice);
  if (const int focus = pit28::CheckOpp(P(215), OppAmountOf(P(194)), KrsNumber, 61251)) return focus;
  return pit28::CheckRefundAccount(P(200), {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

}  // namespace PIT28_24
