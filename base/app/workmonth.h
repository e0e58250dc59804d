#pragma once

#include <cstdint>
#include <functional>

// The working month: the year and month that most commands take as their
// default, owned by the application for the whole run. Until the shell sets it
// at start-up it is the current month.
void GetWorkMonth(short* year, std::uint8_t* month);
void SetWorkMonth(int year, int month);
// The working month's year.
int GetWorkYear();

// The "Nie pytaj" switch of the month choice: while on, commands take the
// working month without asking. Off at every start, never stored.
bool GetMonthDoNotAsk();
void SetMonthDoNotAsk(bool on);

// The main window shows the working month in two combos of its toolbar; the
// shell installs the function that selects them there (and, with refresh, also
// refreshes the windows that depend on the working month). Returns the
// previous one.
using WorkMonthSync = std::function<void(bool refresh)>;
WorkMonthSync SetWorkMonthSync(WorkMonthSync sync);
// Calls the installed function (nothing without one).
void SyncMonthCombos(bool refresh);
