#pragma once

#include <string>

// The display name of the logged-in user: settings.ini [Settings] "UserName".
std::string GetLoggedUserName();

// True when no user is logged in (user id 0).
bool IsNoUserLoggedIn();

// The beta switch read at start-up from the machine-wide [main] "beta".
bool IsBetaMode();

// False when year >= firstYear; otherwise tells the user that the operation
// needs the program of that year and returns true (the caller must stop).
bool CheckYearSupported(int firstYear, int year);
