/*
 * Checks a filled return and stops at the first failure. Validate tests the tax office code, then
 * the persons, then the return as a whole, then the attachments when asked. ValidatePerson and
 * ValidateMain return 0 when they find nothing and otherwise the control to focus, which Validate
 * puts into focus together with the page and the person. Amounts are read by position number
 * through P, where Of turns a taxpayer's position into the one of the given person, so the same
 * tests serve both spouses.
 */
#include <cstdlib>

#include "base/amount/ratio.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/polishnumbers.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "pit28/pagechecks.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/edition30/variants.h"

namespace PIT36_30 {

namespace {

constexpr int kIdEdit = 4322, kSurname = 2539, kFirstName = 2540, kBirth = 2541, kOffice = 4323,
              kTitles = 6917, kPitDFiler = 2544, kYoung = 2903, kReturnRelief = 2904,
              kFamily = 2905, kSenior = 2906, kWages = 7206, kOrders = 7207, kInterns = 2300,
              kMaternity = 2301, kBusinessExempt = 2302, kWagesCosts = 7033, kAuthorsCosts = 7066,
              kLosses = 7102, kLossSources = 7101, kRevenue1 = 7030, kInternsRevenue = 7238,
              kWay = 6945;

// The edits of sections F and G with their taxpayer's positions, in order.
constexpr int kDeductionEdits[][2] = {{7102, 218}, {7104, 220}, {8483, 226}, {8485, 228},
                                      {8487, 230}, {8489, 232}, {2556, 234}, {8491, 236}};

int Fail(const std::string& text, int control) { return pit28::FailAt(text, control); }
const char* Who(int person) { return person == 0 ? "podatnika" : "małżonka"; }

}  // namespace

// Reports whether the owner's register gives back any text for this form when asked with 31
// December of the year.
bool IsReturnFiled(std::int32_t ownerId, int year, std::string_view symbol) {
  return !EdekRegKey(1, ownerId, "")
              .FindLatestFiled(symbol, MakePackedDate(year, 12, 31), false, nullptr)
              .empty();
}

int Return::ValidateMain(int variant) {
  // FillNew keeps the reason against joint taxation in JointRefusal. It blocks the return only
  // while Joint is chosen, so a separate return passes with the same text.
  if (Joint && !JointRefusal.empty()) return Fail(JointRefusal, kWay);
  // Normalizing first makes titles of mere spaces count as empty. The result replaces the stored
  // text, so validation changes the return here.
  if (!P(308).IsZero()) {
    AdditionTitles = NormalizeSpaces(AdditionTitles);
    if (AdditionTitles.empty()) return Fail("Trzeba podać tytuły doliczeń do podatku", kTitles);
  }
  for (int person = 0; person < 2; ++person)
    if (P(433 + person) < P(435 + person))
      return Fail(std::string("Podatek ") + Who(person) +
                      " wg art.30a ust.9 nie może być większy niż wg art.30a ust.1",
                  7188 + person);
  if (HasHousingRelief() && PitDFiler == 0)
    return Fail("Są odliczenia mieszkaniowe, więc należy wskazać kto dołącza PIT/D", kPitDFiler);
  if (PitDFiler == 2 && SpouseTaxOffice.empty())
    return Fail("Brak nazwy urzędu skarbowego małżonka", kPitDFiler);
  (void)variant;  // every variant cuts the same way (see OppAmountOf)
  if (const int c = pit28::CheckOpp(P(521), OppAmountOf(P(316)), Krs, 61252)) return c;
  return pit28::CheckRefundAccount(P(446),
                                   {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

int Return::ValidatePerson(int person) {
  const TaxpayerIdFields& me = Persons[person];
  const std::string who = Who(person);
  // For 2022 FillPerson sets these marks when the person moves to the scale from linear tax or a
  // lump sum. A return already filed under the former rules that out.
  if (TaxYear == 2022) {
    if (Mark(Of(person, 60)) && IsReturnFiled(Owner, 2022, "PIT-36L"))
      return Fail("Nie można zmienić formy opodatkowania " + who +
                      " z podatku liniowego na według skali gdyż złożył już PIT-36L za 2022 r.",
                  kIdEdit);
    if ((Mark(Of(person, 64)) || Mark(Of(person, 66))) && IsReturnFiled(Owner, 2022, "PIT-28"))
      return Fail("Nie można zmienić formy opodatkowania " + who +
                      " z ryczałtu na zasady ogólne gdyż złożył już PIT-28 za 2022 r.",
                  kIdEdit);
  }
  if (PitB[person].GetPageCount() && me.nip.empty())
    return Fail(
        "Ponieważ osoba prowadzi działalność gospodarczą, więc jej identyfikatorem musi być NIP "
        "(którego brak)",
        kIdEdit);
  // A PESEL, when given, is the identifier tested. The NIP is verified only when it stands alone,
  // and having neither fails.
  if (!me.pesel.empty()) {
    if (!IsValidPesel(me.pesel)) return Fail("Niepoprawny PESEL " + who, kIdEdit);
  } else if (me.nip.empty()) {
    return Fail("Trzeba podać NIP lub PESEL " + who, kIdEdit);
  } else if (!IsValidNip(me.nip, false)) {
    return Fail("Niepoprawny NIP " + who, kIdEdit);
  }
  if (NormalizeSpaces(me.lastName).empty()) return Fail("Trzeba podać nazwisko " + who, kSurname);
  if (NormalizeSpaces(me.firstName).empty()) return Fail("Trzeba podać imię " + who, kFirstName);
  if (me.birthDate == 0) return Fail("Niepoprawna data urodzenia " + who, kBirth);
  // Only the year of birth counts. In tax year 2022 a birth in 1996 gives 2022, which is not less,
  // so the relief is allowed; 1995 gives 2021 and is refused.
  if (PackedYear(me.birthDate) + 26 < TaxYear) {
    if (Mark(Of(person, 71)))
      return Fail("Wiek " + who + " uniemożliwia korzystanie z ulgi dla młodych", kYoung);
    if (!P(Of(person, 83)).IsZero() || !P(Of(person, 145)).IsZero())
      return Fail("Wiek " + who + " wyklucza przychody z praktyk i staży",
                  P(Of(person, 83)).IsZero() ? kInternsRevenue : kInterns);
  }
  const PersonData& d = Person[person];
  const CAmount exempt = P(Of(person, 79)) + P(Of(person, 81)) + P(Of(person, 83)) +
                         P(Of(person, 85)) + P(Of(person, 87));
  if (CAmount::FromParts(kExemptCap, 0) < exempt) {
    // The focus is chosen from the last exempt kind back to the first: with amounts in 79 and 83
    // it goes to interns. Wages remain when no other test matches, also when only a business
    // amount that is not editable is filled.
    int control = kWages;
    if (d.exemptEditable && !P(Of(person, 87)).IsZero())
      control = kBusinessExempt;
    else if (!P(Of(person, 85)).IsZero())
      control = kMaternity;
    else if (!P(Of(person, 83)).IsZero())
      control = kInterns;
    else if (!P(Of(person, 81)).IsZero())
      control = kOrders;
    return Fail("Suma przychodów zwolnionych " + who + " nie może być większa niż 85528 zł",
                control);
  }
  const bool young = Mark(Of(person, 71)), back = Mark(Of(person, 73)),
             family = Mark(Of(person, 75)), senior = Mark(Of(person, 77));
  // A relief mark needs an exempt amount to apply to. With several marks set, the first in the
  // order below gets the focus.
  if (exempt.IsZero() && (young || back || family || senior))
    return Fail("Nie można zaznaczyć ulg bez podania kwot zwolnionych", young    ? kYoung
                                                                        : back   ? kReturnRelief
                                                                        : family ? kFamily
                                                                                 : kSenior);
  if (d.exemptEditable && !P(Of(person, 87)).IsZero() &&
      PitB[person].GetTotalIncome() < P(Of(person, 87)))
    return Fail(
        "Zwolnione przychody z pozarolniczej działalności gospodarczej nie mogą być większe niż "
        "przychody "
        "wykazane w PIT/B pomniejszone o koszty ich uzyskania - tj. większe niż " +
            PitB[person].GetTotalIncome().FormatPlain(true, 2) + " zł",
        kBusinessExempt);
  // Half the revenue is rounded to two decimals before comparing: 1000 allows costs of 500.00, and
  // 500.01 fails.
  if (P(Of(person, 94)).MulDiv(1, 2).Round(2) < P(Of(person, 95)))
    return Fail("Koszty pracy wg art.22 ust.9 pkt 3 nie mogą być większe niż 50% przychodów",
                kWagesCosts);
  if (P(Of(person, 126)).MulDiv(1, 2).Round(2) < P(Of(person, 127)))
    return Fail("Koszty autorskie wg art.22 ust.9 pkt 1-3 nie mogą być większe niż 50% przychodów",
                kAuthorsCosts);
  const bool rental = VariantIndex == 0;
  // Variant 0 lets rental income widen the limit. With 1000 in 101 and 500 in 119 it allows losses
  // of 1500, the other variants 1000.
  CAmount lossLimit = P(Of(person, 101));
  if (rental) lossLimit += P(Of(person, 119));
  if (lossLimit < Typed(Of(person, 218)))
    return Fail("Straty " + who +
                    " z lat ubiegłych nie mogą być większe niż suma dochodu z pozarolniczej "
                    "działalności gospodarczej" +
                    (rental ? " i z najmu" : ""),
                kLosses);
  // A pair fails when its position holds less than the Typed value. The table order decides which
  // edit gets the focus.
  for (const auto& [control, pos] : kDeductionEdits)
    if (P(Of(person, pos)) < Typed(Of(person, pos)))
      return Fail("Suma odliczeń od dochodu " + who + " nie może być większa niż dochód", control);
  if (!P(Of(person, 218)).IsZero() && NormalizeSpaces(d.lossSources).empty())
    return Fail("Trzeba podać źródła strat z lat ubiegłych", kLossSources);
  if (P(Of(person, 149)) + P(Of(person, 213)) < PitZG[person].SumColumn(1))
    return Fail("W części D. PIT-36 należy wykazać dochody " + who +
                    ", o których mowa w art.27 ust.9 i 9a ustawy, wykazane w załącznikach PIT/ZG",
                kRevenue1);
  return 0;
}

// Writes focus only on failure. With attachments false it ends before the attachment pages and
// leaves their editions as they are.
bool Return::Validate(bool attachments, int variant, Focus& focus) {
  auto fails = [&](Page page, int person, int control) {
    focus = {page, person, control};
    return false;
  };
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return fails(Page::Main, 0, kOffice);
  if (const int c = ValidatePerson(0)) return fails(Page::Person, 0, c);
  if (SpouseExists() && Joint)
    if (const int c = ValidatePerson(1)) return fails(Page::Person, 1, c);
  if (const int c = ValidateMain(variant)) return fails(Page::Main, 0, c);
  if (!attachments) return true;
  // The editions follow the variant being checked, which can differ from VariantIndex: WriteXml
  // passes the one for the tax year.
  SetAttachmentEditions(variant);
  for (int p = 0; p < 2; ++p) {
    if (PitB[p].GetPageCount())
      if (const int c = PitB[p].Validate()) return fails(Page::PitB, p, c);
    if (PitZG[p].CountCountries())
      if (const int c = PitZG[p].Validate()) return fails(Page::PitZG, p, c);
    // This check gives only success or failure, so there is no control to name.
    if (Wz[p].GetPageCount() && !Wz[p].Validate()) return fails(Page::Wz, p, 0);
  }
  if (NeedsPitO())
    if (const int c = PitO.Validate()) return fails(Page::PitO, 0, c);
  if (AttachesPitD()) {
    // PIT-2K is checked only when PIT/D is attached, has passed and needs it; WriteXml nests them
    // likewise.
    if (const int c = PitD.Validate()) return fails(Page::PitD, 0, c);
    if (PitD.NeedsPit2K())
      if (const int c = Pit2K.Validate()) return fails(Page::Pit2K, 0, c);
  }
  return true;
}

}  // namespace PIT36_30
