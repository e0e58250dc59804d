#pragma once

#include <string>

// What the application object owns and core code reads: the database folder
// of the open database, the logged-in user, the per-user settings path and the
// switches the shell sets. Core libraries cannot reach the application object,
// so the shell sets these at start-up and login, and tests set them directly.

const std::string& GetDatabaseFolder();
void SetDatabaseFolder(std::string folder);

// 0 when no user is logged in.
long GetCurrentUserId();
void SetCurrentUserId(long id);

// The current user's settings.ini (built by BuildUserFilePath at login).
const std::string& GetUserSettingsPath();
void SetUserSettingsPath(std::string path);

// On while logins are in force.
bool GetPasswordProtection();
void SetPasswordProtection(bool on);

// The program option that makes Enter move between dialog fields.
bool GetEnterMovesFocus();
void SetEnterMovesFocus(bool on);

// The test e-declaration gateway flag and the beta flag.
bool GetTestGateway();
void SetTestGateway(bool on);
bool GetBetaFlag();
void SetBetaFlag(bool on);
