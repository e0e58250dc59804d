/*
 * Small questions about the session, answered from the application context and the user's
 * settings, and a year check that reports to the user itself.
 */
#include "base/app/apphelpers.h"

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"

std::string GetLoggedUserName() { return GetUserIniString("Settings", "UserName", ""); }

bool IsNoUserLoggedIn() { return GetCurrentUserId() == 0; }

bool IsBetaMode() { return GetBetaFlag(); }

bool CheckYearSupported(int firstYear, int year) {
  // With firstYear 2015, 2015 passes silently.
  if (year >= firstYear) return false;
  MsgBox("Tej operacji nie można wykonać dla roku wcześniejszego niż " + std::to_string(firstYear) +
         ".\nUżyj wersji programu na rok " + std::to_string(year) + ".");
  return true;
}
