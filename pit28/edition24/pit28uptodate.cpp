#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "pit28/edition24/pit28return.h"

namespace PIT28_24 {
using pit28::CopyPositions;
using pit28::SamePositions;

bool PIT28Return::CheckUpToDate() {
  WaitCursorScope wait;
  const int year = Page.TaxYear;
  PIT28Return fresh(Owner, static_cast<std::int16_t>(year));
  if (!FillFresh(fresh)) return false;
  TakeBooksSums(fresh);

  // The own revenue is always known here: nothing stays undetermined and no
  // closing warning about the reliefs is shown.
  pit28::UpToDateFindings f;
  pit28::StoredChanges changes;
  CheckPersons(fresh, f, changes);
  const bool ownChanged = !SamePositions(Page, fresh.Page, 19, 25);
  if (ownChanged) f.Add("przychody z działalności na własne nazwisko", true);
  const bool rentalChanged = !SamePositions(Page, fresh.Page, 35, 36);
  if (rentalChanged) f.Add("przychody z najmu itp.", true);
  const bool rowsChanged = !pit28::SameRows(Partnerships.rows, fresh.Partnerships.rows, 0, true, 9);
  if (rowsChanged) f.Add("PIT-28/B", false);
  CheckHousing(fresh, f, changes);

  // The deductions the month records give, on a rebuilt return from the
  // stored revenue.
  {
    PIT28Return rebuilt(0, static_cast<std::int16_t>(year));
    for (const auto& [from, to] : {std::pair{19, 25}, {27, 33}, {35, 36}, {186, 186}, {188, 188}})
      CopyPositions(rebuilt.Page, Page, from, to);
    PrepareRebuilt(rebuilt);
    rebuilt.Page.TakeOverYearData(Pit28YearTotals{}, false);
    if (rebuilt.Page.P(78) != Page.P(78)) f.Add("straty z lat ubiegłych", true);
    if (rebuilt.Page.P(79) != Page.P(79)) f.Add("składki na ubezpieczenia społeczne", true);
    if (rebuilt.Page.P(190) != Page.P(190)) f.Add("składki na ubezpieczenie zdrowotne", true);
  }
  if (!SamePositions(Page, fresh.Page, 201, 211) || Page.P(213) != fresh.Page.P(213)) f.Add("ryczałt obliczony", false);
  if (Page.P(198) != fresh.Page.P(198)) f.Add("ryczałt wpłacony za 11 miesięcy", false);

  const std::string question = pit28::UpToDateQuestion(f);
  if (question.empty() || MsgBox(question, MB_YESNO | MB_ICONSTOP) != IDYES) return false;

  TakeChanges(fresh, changes);
  if (ownChanged) {
    Page.OwnRevenueByRate = fresh.Page.OwnRevenueByRate;
    CopyPositions(Page, fresh.Page, 19, 25);
  }
  if (rentalChanged) CopyPositions(Page, fresh.Page, 35, 36);
  if (rowsChanged) {
    Page.PartnershipRevenueByRate = fresh.Page.PartnershipRevenueByRate;
    CopyPositions(Page, fresh.Page, 27, 33);
    Partnerships.rows = std::move(fresh.Partnerships.rows);
    fresh.Partnerships.rows.clear();
  }
  CopyPositions(Page, fresh.Page, 201, 213);
  Page.P(198) = fresh.Page.P(198);
  Page.TakeOverYearData(YearTotals, false);
  return true;
}

}  // namespace PIT28_24
