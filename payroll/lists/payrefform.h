#pragma once

#include <string>
#include <vector>

#include "base/dates/packeddate.h"

// The payout reference of one list as its dialog edits it: the payout date,
// the ZUS month (the payout month, or the one before when that is after the
// list month) and the PPK month (the payout month or the one after). Months
// are MonthIndex values.
struct PayrollRefForm {
  int listMonth = 0;
  PackedDate payoutDate = 0;
  int zusMonth = 0;
  int ppkMonth = 0;

  // The months the ZUS list offers (none without a date), the one chosen,
  // and whether there is a choice at all.
  std::vector<int> ZusChoices() const;
  int ZusChoice() const;
  bool ZusChoosable() const;
  std::vector<int> PpkChoices() const;
  int PpkChoice() const;

  // A new date: the ZUS month its month, the PPK month the next.
  void SetDate(PackedDate date);
  // OK with the date (0: none valid) and the choices of the two lists: empty
  // when accepted (the form then holds them), else the message to show.
  std::string Accept(PackedDate date, int zusChoice, int ppkChoice);
};
