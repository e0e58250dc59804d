#include "employertax/pit11/pit11model.h"

#include "base/msgbox/msgbox.h"
#include "base/validators/polishnumbers.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/taxscale.h"
#include "payroll/records/eeparms.h"

namespace {

CAmount Max0(CAmount a) { return a.IsNegative() ? CAmount() : a; }

// The controls of a row's fields by role.
int RowCtrl(int row, Pit11Role role) {
  for (const Pit11Field& f : Pit11Fields())
    if (f.row == row && f.role == role && f.role != Pit11Role::kKindText &&
        f.role != Pit11Role::kKindRevenue && f.role != Pit11Role::kArt21)
      return f.ctrl;
  return 0;
}

}  // namespace

CAmount Pit11Data::Amount(int ctrl) const {
  const auto it = amounts.find(ctrl);
  return it == amounts.end() ? CAmount() : it->second;
}

void Pit11Data::SetAmount(int ctrl, CAmount a) { amounts[ctrl] = a; }

CAmount Pit11Data::Income(int row) const {
  const CAmount revenue = Amount(RowCtrl(row, Pit11Role::kRevenue));
  const CAmount costs = Amount(RowCtrl(row, Pit11Role::kCosts));
  const CAmount subRevenue = Amount(RowCtrl(row, Pit11Role::kSubRevenue));
  const CAmount subCosts = Amount(RowCtrl(row, Pit11Role::kSubCosts));
  switch (row) {
    case 1:
    case 2:
    case 3:
      return Max0(revenue + subRevenue - costs - subCosts);
    case 9:
      return Max0(revenue + subRevenue - subCosts);
    case 4:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      return Max0(revenue);
    default:
      return Max0(revenue - costs);
  }
}

CAmount Pit11Data::FTotal() const {
  return Amount(5924) + Amount(5925) + Amount(5926) + Amount(5927);
}

CAmount Pit11Data::Shown(const Pit11Field& f) const {
  if (f.role == Pit11Role::kIncome) return Income(f.row);
  if (f.role == Pit11Role::kFTotal) return FTotal();
  return Amount(f.ctrl);
}

void Pit11Data::ShowComputed(const Pit11Computed& c) {
  for (const Pit11Field& f : Pit11Fields()) {
    if (!Pit11EditionHas(edition, f)) continue;
    if (f.role == Pit11Role::kArt21)
      art21[static_cast<std::size_t>(f.row)] = (c.flags & kArt21Bits[f.row]) != 0;
    else if (f.computed >= 0)
      SetAmount(f.ctrl, c.v[static_cast<std::size_t>(f.computed)]);
  }
}

bool Pit11Data::Differs(const Pit11Field& f, const Pit11Computed& c) const {
  if (!Pit11EditionHas(edition, f)) return false;
  if (f.role == Pit11Role::kArt21)
    return art21[static_cast<std::size_t>(f.row)] != ((c.flags & kArt21Bits[f.row]) != 0);
  return f.computed >= 0 && Amount(f.ctrl) != c.v[static_cast<std::size_t>(f.computed)];
}

bool Pit11Data::AnyDiffers(const Pit11Computed& c) const {
  for (const Pit11Field& f : Pit11Fields())
    if (Differs(f, c)) return true;
  return false;
}

bool HasYouthRelief(PackedDate birth, PackedDate day) {
  if (day < MakePackedDate(2019, 8, 1)) return false;
  return IsUpTo26thBirthday(birth, day);
}

bool CheckAuthorCostLimit(int year, int month, CAmount costs, Pit11Prompter& ui) {
  if (year < 2013 || !(CAmount() < costs) || !HasTaxScale(year, month)) return false;
  CAmount limit = GetScaleThreshold(year, month);
  if (year < 2018) limit.MulDiv(1, 2);
  limit.Round(2);
  if (!(limit < costs)) return false;
  return !ui.AskOkCancel(
      "Koszty praw autorskich przekraczają limit określony w art. 22 ust. 9a ustawy (tj. " +
      limit.FormatEx(true, 2, true, false, true) + " zł)");
}

bool ValidatePit11(const Pit11Data& d, bool forEdeclaration, Pit11Prompter& ui) {
  const Pit11Taxpayer& t = d.taxpayer;
  if (d.number < 1) {
    ui.Tell("Nr informacji nie może być zerowy", 5932);
    return false;
  }
  // The schema bounds every amount of the form at 0.
  for (const Pit11Field& f : Pit11Fields()) {
    const bool amount = f.role != Pit11Role::kCostKind && f.role != Pit11Role::kKindText &&
                        f.role != Pit11Role::kArt21 && f.role != Pit11Role::kPitR;
    if (amount && Pit11EditionHas(d.edition, f) && d.Shown(f).IsNegative()) {
      ui.Tell("Poz." + std::to_string(Pit11Position(d.edition, f.ctrl)) + " nie może być ujemna", f.ctrl);
      return false;
    }
  }
  const bool nipOk = !t.nip.empty() && t.nip != "9999999999" && IsValidNip(t.nip, true);
  if (!t.IsResident() && t.pesel.empty() && !nipOk && t.foreignId.empty()) {
    ui.Tell("Brak zagranicznego numeru identyfikacyjnego", 0);
    return false;
  }
  if (!t.foreignId.empty()) {
    if (!ForeignIdKindText(t.foreignIdKind, false)) {
      ui.Tell("Brak rodzaju zagranicznego numeru identyfikacyjnego", 0);
      return false;
    }
    if (t.foreignIdCountry.empty()) {
      ui.Tell("Brak kraju wydania numeru identyfikacyjnego", 0);
      return false;
    }
  }
  if (d.severalEmployments || d.increasedCosts) {
    const bool zero = forEdeclaration
                          ? d.Amount(5815).IsZero()
                          : d.Amount(5815).IsZero() && d.Amount(5824).IsZero() && d.Amount(5946).IsZero();
    if (zero && !ui.AskOkCancel("Zaznaczenie rodzaju kosztów zostanie pominięte, bo koszty wynagrodzeń są zerowe"))
      return false;
  }
  if (CheckAuthorCostLimit(PackedYear(d.from), PackedMonth(d.from), d.Amount(5847), ui)) return false;
  constexpr int kKindTexts[3] = {5921, 5922, 5923};
  constexpr int kKindRevenues[3] = {5925, 5926, 5927};
  for (int i = 0; i < 3; ++i) {
    if (!d.Amount(kKindRevenues[i]).IsZero() && d.kindTexts[static_cast<std::size_t>(i)].empty()) {
      ui.Tell("Trzeba podać rodzaj przychodu wg art. 20 ust. 1 ustawy", kKindTexts[i]);
      return false;
    }
  }
  if (CAmount::FromParts(3800, 0) < d.Amount(5873)) {
    ui.Tell("Wykazana kwota stypendium nie może przekraczać 3800 zł", 5873);
    return false;
  }
  if (d.Amount(5876) < d.Amount(5877) + d.Amount(5878) + d.Amount(5879) + d.Amount(5880)) {
    const char* part = d.edition <= 2   ? " i z umów zlecenia"
                       : d.edition == 3 ? ", z umów zlecenia i ze staży"
                                        : ", z umów zlecenia, ze staży i z zasiłków macierzyńskich";
    ui.Tell(std::string("Przychody ze stosunku pracy") + part +
                " nie mogą być większe niż całość przychodów wg art. 21 ust. 1 pkt 148 ustawy",
            5876);
    return false;
  }
  return true;
}

void Pit11MsgBoxPrompter::Tell(const std::string& text, int ctrl) {
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  focusCtrl = ctrl;
}

bool Pit11MsgBoxPrompter::AskOkCancel(const std::string& text) {
  return MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}
