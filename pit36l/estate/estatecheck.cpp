/*
 * Decides whether an estate return is complete and consistent, stopping at the first failure and
 * naming the page and control to focus. The main page check returns 0 or a control; the
 * whole-sheet check calls it after the tax office code and then goes on to PIT/B, PIT/WZ, PIT/ZG
 * and PIT/O. The checks also change data: they tidy the titles text, may lower the OPP amount and
 * set the attachments' variants.
 */
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/polishnumbers.h"
#include "edeclarations/kit/edekkit.h"
#include "pit36l/estate/estatereturn.h"

namespace estate {
namespace {

using namespace ctl;

// Hands the control back so that a check can refuse in one return statement. The control must not
// be 0, which means passed.
int Refuse(std::string_view text, int control) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  return control;
}

constexpr const char* kTooMuch = "Suma odliczeń od dochodu nie może być większa niż dochód";

}  // namespace

int EstateReturn::ValidateMainPage(int v) {
  const TaxpayerIdFields& me = Persons[0];
  const bool newer = family == Family::Y2021;
  if (newer) {
    if (me.nip.empty()) return Refuse("Trzeba podać NIP podatnika", kNip);
    if (!IsValidNip(me.nip, true)) return Refuse("Niepoprawny NIP podatnika", kNip);
    if (NormalizeSpaces(me.lastName).empty()) return Refuse("Trzeba podać nazwisko zmarłego", kSurname);
    if (NormalizeSpaces(me.firstName).empty()) return Refuse("Trzeba podać imię zmarłego", kFirstName);
    if (me.birthDate == 0) return Refuse("Niepoprawna data urodzenia zmarłego", kBirth);
  } else if (PitB.HasData() && me.nip.empty()) {
    return Refuse("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  kNip);
  }
  // An accepted value below the typed one means the deduction was capped: 500 typed with 300
  // accepted is refused.
  for (int ctrl : {kExempt63a, kExempt63b, kPastLosses, kDeceasedLoss}) {
    if (ctrl == kExempt63a && IsFlat()) continue;
    if (V(ctrl) < Typed(ctrl)) return Refuse(kTooMuch, ctrl);
  }
  const bool hasTitles = newer || v == 1;
  if (hasTitles && !V(kAdditions).IsZero()) {
    // Normalised before the test, so titles made of spaces alone count as missing.
    AdditionsTitles = NormalizeSpaces(AdditionsTitles);
    if (AdditionsTitles.empty()) return Refuse("Trzeba podać tytuły doliczeń do podatku", kAdditionsTitles);
  }
  const CAmount opp = V(kOppAmount);
  if (!opp.IsZero()) {
    const CAmount max = OppMaximum();
    if (max < opp) {
      const bool onePercent = !newer || v == 0;
      if (MsgBoxId(onePercent ? 61251 : 61252, MB_YESNO | MB_ICONERROR) == IDYES) {
        // Both values are lowered together, or the edit would keep the old figure. The control is
        // still returned, so the checks must be run again even after a yes.
        V(kOppAmount) = max;
        SetTyped(kOppAmount, max);
        return kOppAmount;
      }
    }
    if (Krs.size() != 10) return Refuse("Trzeba podać 10-cyfrowy numer KRS", kKrs);
  }
  if (IsFlat()) {
    // Income shown in PIT/ZG is part of the income declared here, which may therefore be equal or
    // larger but not smaller.
    if (V(kIncome) < PitZG.SumFirstAmount())
      return Refuse("W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane "
                    "w załącznikach PIT/ZG",
                    kRevenue);
  } else if (V(kIncome) < PitZG.SumColumn(1)) {
    return Refuse("W części D. PIT-36S należy wykazać dochody, o których mowa w art.27 ust.9 i 9a ustawy, wykazane w "
                  "załącznikach PIT/ZG",
                  kRevenue);
  }
  return 0;
}

bool EstateReturn::ValidateReturn(int v, EstateFocus& focus) {
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, EstatePage::Main, kOffice);
  if (const int c = ValidateMainPage(v)) return Fails(focus, EstatePage::Main, c);
  SetAttachmentVariants(v);
  if (PitB.HasData()) {
    if (const int c = PitB.Validate()) return Fails(focus, EstatePage::PitB, c);
    if (WzPageCount() > 0) {
      const bool ok = family == Family::Y2019 ? Wz1.Validate() : Wz2.Validate();
      if (!ok) return Fails(focus, EstatePage::Wz, 0);
    }
  } else if (WzPageCount() > 0) {
    MsgBox("Jeśli załącznik PIT/WZ jest wypełniony, to musi też być wypełniony załącznik PIT/B",
           MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, EstatePage::PitB, 0);
  }
  if (PitZG.CountCountries() > 0)
    if (const int c = PitZG.Validate()) return Fails(focus, EstatePage::PitZG, c);
  if (const int c = PitO.Validate()) return Fails(focus, EstatePage::PitO, c);
  return true;
}

}  // namespace estate
