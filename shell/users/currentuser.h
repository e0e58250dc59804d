#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The person using the program: the id of his row of table Usr (0 when nobody
// logged in or the administrator did; user 0 holds every right), his operator
// id in the partner system and the name shown in the main window.
class CurrentUser {
 public:
  std::int32_t userId = 0;
  std::int32_t operatorId = 0;
  std::string displayName;

  // Asks for the name and password and fills the record; false when the
  // dialog was cancelled (silently) or the name or password is wrong or
  // empty (told). A password still kept in the older scrambled form is
  // stored again in the one-way form.
  bool Login();
  // Asks for the display name; on OK stores it in the record and as
  // [Settings] "UserName" of the user's settings.ini.
  bool EditDisplayName();
  // True when the user holds the right (class, option, object), directly or
  // through a group; with report a refusal is told.
  bool HasRight(std::int16_t rightClass, std::int16_t option, std::int32_t object,
                bool report) const;
};

// The reserved name of the administrator.
inline constexpr const char* kAdminName = "ADMIN";

// The login dialog: fills the name and password (in capitals) and answers true
// on OK. The UI installs it; without one the login is cancelled.
using LoginDialogHandler = std::function<bool(std::string& name, std::string& password)>;
LoginDialogHandler SetLoginDialogHandler(LoginDialogHandler handler);

// The display-name dialog: edits the name and answers true on OK.
using UserNameDialogHandler = std::function<bool(std::string& name)>;
UserNameDialogHandler SetUserNameDialogHandler(UserNameDialogHandler handler);

// The warning sound of a refused login; the UI installs the system's beep.
using LoginFailureSound = std::function<void()>;
LoginFailureSound SetLoginFailureSound(LoginFailureSound sound);

// Tells the user that the login failed: the sound, then string 65127.
void ReportLoginFailure();
