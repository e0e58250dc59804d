#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "firms/incomesources.h"

class OwnerRecord;

// The days of a tax year one annual return of an owner covers. An estate
// (przedsiębiorstwo w spadku) is the taxpayer from the opening of the estate,
// the day of death (PIT act art. 1a with the succession act of 5 July 2018):
// in the year of death the deceased's own return covers 1 January to the day
// before the death and the estate's return the day of death to 31 December;
// in the years after it the estate's return the whole year.
struct YearPart {
  int year = 0;  // 0: none set, the whole of the year in use
  PackedDate first = 0, last = 0;  // first 0: no day

  static YearPart Whole(int year);
  // The whole year, or not set.
  bool IsWhole() const;
  // The months a return takes the advance record of: the advances are
  // monthly, so the months wholly before the month of death are the
  // deceased's and that month and the later ones the estate's (the record
  // of the month of death is made after the death, for the estate). A part
  // not set takes every month.
  bool TakesAdvanceMonth(int month) const;
  // "od 15.06.2025 do 31.12.2025".
  std::string Text() const;
};

// The year of death split at the day of death: the deceased's part (empty,
// first 0, when he died on 1 January) and the estate's. The reason when the
// date does not lie in the year (nothing is split then), else empty.
std::string SplitYearAtDeath(int year, PackedDate death, YearPart& deceased, YearPart& estate);

// What an owner's tax year is by his record: his own (no estate mark, or a
// year before the year of death), the year of death (both returns), the
// estate's, or marked for an estate without a date of death.
enum class OwnersYear { Own, YearOfDeath, Estate, EstateUndated };
OwnersYear OwnersYearOf(bool estate, PackedDate death, int year);

// The part of the year the owner's own return (estate false) or the estate's
// return (true) covers, by the owner record; the reason why that return
// cannot be of the year (an estate's return before the year of death, the
// deceased's own return after it or for a year he has no day of), else
// empty. An estate marked without a date takes the whole year: the caller
// tells it.
std::string PartOfOwnersYear(const OwnerRecord& owner, int year, bool estate, YearPart& part);

// The text told before an estate's return is made for an owner marked for
// an estate without a date of death.
std::string UndatedEstateText(int year);

// The part of the year a new return of the owner covers (PartOfOwnersYear
// on his record; an owner not found has no date of death): with ask the
// reason is told, and for an estate's return of an owner marked without a
// date UndatedEstateText asked (Cancel stops). False when the return is not
// to be made.
bool ReturnPartOfYear(std::int32_t ownerId, int year, bool estate, bool ask, YearPart& part);

// Zeroes the months whose advance the part does not take (TakesAdvanceMonth;
// a part not set takes all) and sums the others into the totals.
void KeepAdvanceMonths(const YearPart& part, CAmount* due, CAmount* paid, CAmount& dueTotal, CAmount& paidTotal);

// The monthly revenue and costs of a source within the part of the year
// (LoadRevenueCostsOfDays; a part not set is the whole year). False after a
// failure told.
bool LoadSourceFiguresOf(const IncomeSrcRec& source, int year, const YearPart& part, bool decemberFlag,
                         CAmount revenues[12], CAmount costs[12]);
