/*
 * Converts between the payout date's permitted ZUS and PPK months and their positions in the two
 * choice lists. SetDate resets both months from a date, while Accept checks the month range before
 * it stores anything, so a refusal leaves the form unchanged.
 */
#include "payroll/lists/payrefform.h"

#include "payroll/records/payref.h"

std::vector<int> PayrollRefForm::ZusChoices() const {
  if (payoutDate == 0) return {};
  const int p = MonthOfPacked(payoutDate);
  if (p > listMonth) return {p - 1, p};
  return {p};
}

int PayrollRefForm::ZusChoice() const {
  if (!ZusChoosable()) return 0;
  return zusMonth < MonthOfPacked(payoutDate) ? 0 : 1;
}

bool PayrollRefForm::ZusChoosable() const { return ZusChoices().size() == 2; }

std::vector<int> PayrollRefForm::PpkChoices() const {
  if (payoutDate == 0) return {};
  const int p = MonthOfPacked(payoutDate);
  return {p, p + 1};
}

int PayrollRefForm::PpkChoice() const { return ppkMonth == MonthOfPacked(payoutDate) + 1 ? 1 : 0; }

void PayrollRefForm::SetDate(PackedDate date) {
  payoutDate = date;
  // A zero date leaves both months as they were.
  if (date == 0) return;
  zusMonth = MonthOfPacked(date);
  ppkMonth = zusMonth + 1;
}

std::string PayrollRefForm::Accept(PackedDate date, int zusChoice, int ppkChoice) {
  if (date == 0) return "Niepoprawna data";
  const int p = MonthOfPacked(date);
  // For a January list, December (11 ahead) passes and the next January (12) is refused.
  if (p - listMonth > 11)
    return "Data wypłaty nie może być późniejsza niż " + FormatPackedDate(LastDayOfMonthIndex(listMonth + 11), true);
  if (p < listMonth)
    return "Data wypłaty nie może być wcześniejsza niż " +
           FormatPackedDate(MakePackedDate(listMonth / 12, listMonth % 12 + 1, 1), true);
  payoutDate = date;
  // Position 0 is also the sole entry when payout falls in the list month, hence the p > listMonth
  // test.
  zusMonth = p > listMonth && zusChoice == 0 ? p - 1 : p;
  ppkMonth = ppkChoice == 1 ? p + 1 : p;
  return {};
}
