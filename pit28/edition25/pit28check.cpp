#include "base/amount/amount.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/polishnumbers.h"
#include "pit28/edition25/pit28pg.h"
#include "pit28/pagechecks.h"

namespace PIT28_25 {
namespace {

constexpr int kIdEdit = 4322, kSurname = 2539, kFirstName = 2540, kBirth = 2541, kExempt = 2904,
              kOffice = 4323, kTerminal = 2556, kDecreases = 8280, kAdditions = 8291, kYear = 2524,
              kPitDFiler = 2544, kSpouseOffice = 6756;

using pit28::NegativeAt;
int Fail(const std::string& text, int control) { return pit28::FailAt(text, control); }
std::string Money(CAmount a) { return a.FormatPlain(true, 2); }

constexpr const char* kRateTexts[kBusinessColumns] = {"3", "5,5", "8,5", "10", "12", "12,5", "14", "15", "17"};

}  // namespace

bool PIT28Pg::CheckRevenueSigns() const {
  for (int b = 0; b < kBusinessColumns; ++b)
    if (NegativeAt(P(25 + b), "Przychód z działalności na własne nazwisko wg stawki %s%% nie może być ujemny",
                   kRateTexts[b]))
      return true;
  for (int b = 0; b < kBusinessColumns; ++b)
    if (NegativeAt(P(35 + b), "Przychód ze spółek na własne nazwisko wg stawki %s%% nie może być ujemny",
                   kRateTexts[b]))
      return true;
  return NegativeAt(P(45), "Przychód z najmu wg stawki %s%% nie może być ujemny", "8,5") ||
         NegativeAt(P(46), "Przychód z najmu wg stawki %s%% nie może być ujemny", "12,5") ||
         NegativeAt(Two.revenue, "Przychód ze sprzedaży przetworzonych produktów rolnych wg stawki %s%% nie może być "
                                 "ujemny", "2");
}

int PIT28Pg::ValidateMainPage(int) {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& me = Persons ? Persons[0] : kNobody;
  const bool hasRows = Rows && !Rows->empty();
  if (me.nip.empty() && (hasRows || !P(34).IsZero()))
    return Fail("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                kIdEdit);
  if (me.pesel.empty() && me.nip.empty()) return Fail("Trzeba podać NIP lub PESEL podatnika", kIdEdit);
  if (me.pesel.empty() && !IsValidNip(me.nip, false)) return Fail("Niepoprawny NIP podatnika", kIdEdit);
  if (!me.pesel.empty() && !IsValidPesel(me.pesel)) return Fail("Niepoprawny PESEL podatnika", kIdEdit);
  if (NormalizeSpaces(me.lastName).empty()) return Fail("Trzeba podać nazwisko podatnika", kSurname);
  if (NormalizeSpaces(me.firstName).empty()) return Fail("Trzeba podać imię podatnika", kFirstName);
  if (me.birthDate == 0) return Fail("Niepoprawna data urodzenia podatnika", kBirth);

  const CAmount exempt = P(20) + P(22) + P(24);
  if (IsPit28S && !exempt.IsZero())
    return Fail("W PIT-28S nie można wykazać przychodów zwolnionych wg art.21 ust.1 pkt 152-154 ustawy o podatku "
                "dochodowym od osób fizycznych",
                kOffice);
  if (CAmount::FromRaw(kExemptCap * CAmount::kScale) < exempt)
    return Fail("Suma przychodów zwolnionych nie może przekraczać 85528 zł", ExemptRevenueEditable ? kExempt : kOffice);
  if (ExemptRevenueEditable) {
    CAmount business;
    for (int i = 0; i < 9; ++i) business += OwnRevenueByRate[i] + PartnershipRevenueByRate[i];
    if (business < exempt)
      return Fail("Suma przychodów zwolnionych nie może być większa niż przychody z działalności tj. " +
                      Money(business) + " zł",
                  kExempt);
  }
  if (IsPit28S) {
    if (!P(47).IsZero()) return Fail("W PIT-28S nie można wykazać przychodów z najmu", kOffice);
    if (!P(97).IsZero()) return Fail("W PIT-28S nie można odliczać składek ZUS", kOffice);
    if (!P(104).IsZero()) return Fail("W PIT-28S nie można odliczać składek zdrowotnych", kOffice);
    if (HasHousingDeductions()) return Fail("W PIT-28S nie można odliczać wydatków mieszkaniowych", kOffice);
  }
  if (const int focus = CheckTerminal()) return focus;
  if (P(182) < P(183))
    return Fail("Wartość nieodliczonych w poprzednich latach wierzytelności i zobowiązań zmniejszających przychody "
                "nie może być większa niż łączne przychody po zwiększeniach i zmniejszeniach",
                kDecreases);
  if (P(224) < P(225))
    return Fail("Doliczenia wg art.12 ust.12 nie mogą być większe niż wszystkie doliczenia do ryczałtu", kAdditions);
  if (CAmount() < P(233) && ExemptionYear < TaxYear - 5)
    return Fail("Rok objęty zwolnieniem nie może być wcześniejszy niż " + std::to_string(TaxYear - 5), kYear);
  if (HasHousingDeductions() && PitDFiler == 0)
    return Fail("Są odliczenia mieszkaniowe, więc należy wskazać kto dołącza PIT/D", kPitDFiler);
  if (PitDFiler == 2 && SpouseTaxOffice.empty()) return Fail("Trzeba podać urząd skarbowy małżonka", kSpouseOffice);
  if (const int focus = CheckOpp()) return focus;
  return CheckRefundAccount();
}

int PIT28Pg::CheckTerminal() {
  const CAmount afterDeductions = P(62) - P(103);
  const CAmount base = afterDeductions < BusinessRevenue() ? afterDeductions : BusinessRevenue();
  const CAmount limit = base - P(104);
  if (!(limit < P(105))) return 0;
  const bool some = CAmount() < limit;
  const std::string text =
      some ? "Wydatków na nabycie terminala płatniczego nie ma od czego odliczyć w podanej wysokości - można tylko " +
                 Money(limit) + " zł, i taka właśnie kwota będzie w zeznaniu."
           : std::string("Wydatków na nabycie terminala płatniczego nie ma od czego odliczyć. W zeznaniu będą "
                         "pominięte.");
  if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return kTerminal;
  P(105) = some ? limit : CAmount();
  RecalcHealthDeductions(true);
  return 0;
}

int PIT28Pg::CheckOpp() { return pit28::CheckOpp(P(252), OppAmountOf(P(231)), KrsNumber, 61252); }

int PIT28Pg::CheckRefundAccount() const {
  return pit28::CheckRefundAccount(P(237), {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

}  // namespace PIT28_25
