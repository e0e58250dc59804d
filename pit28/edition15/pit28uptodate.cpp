/*
 * Compares a return with a second one filled from the records for the same owner and year, and
 * offers to bring the first into line. Findings are gathered first, then put to the user in a
 * single question; rows, months and the paid sum are copied only after a yes. The last step hands
 * the result to the page's TakeOverYearData. False comes back when the filling fails, when there
 * is nothing to ask, or when the user declines.
 */
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "pit28/edition15/pit28return.h"

namespace PIT28_15 {
namespace {

bool SameRow(const PIT28Pg& a, const PIT28Pg& b, Row row) {
  for (int k = 0; k < kColumns; ++k)
    if (a.V(row, k) != b.V(row, k)) return false;
  return true;
}

// Unlike SameRow, which stops before kColumns, the copy runs up to and including kTotal, so a
// row's total moves with its columns.
void CopyRow(PIT28Pg& to, const PIT28Pg& from, Row row) {
  for (int k = 0; k <= kTotal; ++k) to.V(row, k) = from.V(row, k);
}

}  // namespace

bool PIT28Return::CheckUpToDate() {
  WaitCursorScope wait;
  const int year = Page.TaxYear;
  PIT28Return fresh(Owner, static_cast<std::int16_t>(year));
  if (!FillFresh(fresh)) return false;
  // These three are taken over before the question, so they stay changed even when the user
  // declines; the rebuilt return below needs them.
  Page.LossesFromBooks = fresh.Page.LossesFromBooks;
  Page.SocialContribFromBooks = fresh.Page.SocialContribFromBooks;
  Page.HealthContribFromBooks = fresh.Page.HealthContribFromBooks;

  pit28::UpToDateFindings f;
  pit28::StoredChanges changes;
  // The oldest forms carry both identifiers (2010) and the post office (up
  // to 2018).
  const int v = Page.VariantIndex;
  CheckPersons(fresh, f, changes, {v == 0, v < 8, v == 0});
  bool revenueChanged = false;
  if (Page.VariantIndex >= 8) {
    const bool own = !SameRow(Page, fresh.Page, Row::Own), rental = !SameRow(Page, fresh.Page, Row::Rental);
    if (own) f.Add("przychody z działalności na własne nazwisko", true);
    if (rental) f.Add("przychody z najmu itp.", true);
    revenueChanged = own || rental;
  } else if (Activities.isNeeded != fresh.Activities.isNeeded ||
             (Activities.isNeeded && (!SameRow(Page, fresh.Page, Row::Own) || !SameRow(Page, fresh.Page, Row::Rental)))) {
    // When neither return needs PIT-28/A, differing rows are not reported.
    f.Add("PIT-28/A", false);
    revenueChanged = true;
  }
  const bool rowsChanged = !pit28::SameRows(Partnerships.rows, fresh.Partnerships.rows, 0, true, 6);
  if (rowsChanged) f.Add("PIT-28/B", false);
  CheckHousing(fresh, f, changes);

  // The deductions the month records give, on a rebuilt return.
  {
    // Gets this page's own revenue and attachments but empty year totals, so a difference in the
    // three rows compared below comes from the deductions and not from changed revenue.
    PIT28Return rebuilt(0, static_cast<std::int16_t>(year));
    for (Row r : {Row::Own, Row::Partner, Row::Rental}) CopyRow(rebuilt.Page, Page, r);
    rebuilt.Page.V(Row::Additions) = Page.V(Row::Additions);
    rebuilt.Page.V(Row::TaxAbroad) = Page.V(Row::TaxAbroad);
    rebuilt.Page.LossesFromBooks = Page.LossesFromBooks;
    rebuilt.Page.SocialContribFromBooks = Page.SocialContribFromBooks;
    rebuilt.Page.HealthContribFromBooks = Page.HealthContribFromBooks;
    rebuilt.PitO = PitO;
    rebuilt.PitO.SetHost(nullptr);
    rebuilt.PitO.SetDisplayed(false);
    rebuilt.PitD.splitMode = 0;
    rebuilt.PitD.Set(11, pit28::LumpSumInterest(PitD));
    rebuilt.PitD.Set(21, pit28::LumpSumHousing(PitD));
    rebuilt.PitD.Set(30, pit28::LumpSumHousingTax(PitD));
    if (Page.VariantIndex == 9) rebuilt.Wz1.sums = Wz1.sums;
    rebuilt.Page.TakeOverYearData(Pit28YearTotals{}, false);
    if (rebuilt.Page.V(Row::Losses) != Page.V(Row::Losses)) f.Add("straty z lat ubiegłych", true);
    if (rebuilt.Page.V(Row::Social) != Page.V(Row::Social)) f.Add("składki na ubezpieczenia społeczne", true);
    if (rebuilt.Page.V(Row::Health) != Page.V(Row::Health)) f.Add("składki na ubezpieczenie zdrowotne", true);
  }
  bool months = true;
  for (int m = 0; m < 12; ++m) months = months && Page.V(Row::Months, m) == fresh.Page.V(Row::Months, m);
  if (!months) f.Add("ryczałt obliczony", false);
  if (Page.V(Row::Paid) != fresh.Page.V(Row::Paid)) f.Add("ryczałt wpłacony za 11 miesięcy", false);

  const std::string question = pit28::UpToDateQuestion(f);
  if (question.empty() || MsgBox(question, MB_YESNO | MB_ICONSTOP) != IDYES) return false;

  TakeChanges(fresh, changes);
  if (revenueChanged) {
    CopyRow(Page, fresh.Page, Row::Own);
    CopyRow(Page, fresh.Page, Row::Rental);
  }
  if (Page.VariantIndex < 8) {
    // Tests the old flag, so it must run before the flag is overwritten below: kind and place are
    // filled in only where no PIT-28/A was needed so far.
    if (!Activities.isNeeded) {
      Activities.activityKind = fresh.Activities.activityKind;
      Activities.activityPlace = fresh.Activities.activityPlace;
    }
    Activities.isNeeded = fresh.Activities.isNeeded;
  }
  if (rowsChanged) {
    CopyRow(Page, fresh.Page, Row::Partner);
    Partnerships.rows = std::move(fresh.Partnerships.rows);
    fresh.Partnerships.rows.clear();
  }
  for (int m = 0; m < 12; ++m) Page.V(Row::Months, m) = fresh.Page.V(Row::Months, m);
  Page.V(Row::Paid) = fresh.Page.V(Row::Paid);
  // Comes last, because the rows, months and paid sum copied above must already be in the page.
  Page.TakeOverYearData(YearTotals, false);
  return true;
}

}  // namespace PIT28_15
