#pragma once

#include <string>
#include <string_view>

// The per-user settings file (USER/<user id>/settings.ini of the database
// folder, its path kept by the application context after login) and the
// per-firm file (BUSINESS/<firm id>/business.ini).

// The database folder joined with USER, the current user's id and fileName;
// with create, the folders USER and USER/<id> are made when missing.
std::string BuildUserFilePath(std::string_view fileName, bool create);

// BUSINESS/<firm id>/business.ini of the database folder.
std::string GetBusinessIniPath(long firmId);

// Read from the current user's settings.ini when isUser, else from the firm's
// business.ini. Int: a missing or empty value gives def, text that is not a
// number gives 0. Strings are cut to 255 characters.
std::string GetIniString(bool isUser, long firmId, std::string_view section, std::string_view key,
                         std::string_view def);
int GetIniInt(bool isUser, long firmId, std::string_view section, std::string_view key, int def);

// Write to the same files; true on success. A null key deletes the section, a
// null value the key.
bool SetIniString(bool isUser, long firmId, const char* section, const char* key,
                  const char* value);
bool SetIniInt(bool isUser, long firmId, const char* section, const char* key, int value);

std::string GetUserIniString(std::string_view section, std::string_view key, std::string_view def);
int GetUserIniInt(std::string_view section, std::string_view key, int def);
bool SetUserIniString(const char* section, const char* key, const char* value);
bool SetUserIniInt(const char* section, const char* key, int value);

// Printing flags of the current user, settings.ini [PDF].
bool IsPkprAccrual();     // "PKPR_Accr", default 1, not 0
bool IsAlternateItems();  // "AlternateItems", default 1, not 0
bool IsDuplex();          // "Duplex", default 0, not 0
bool IsPkprLayout2();     // "PKPR", default 1, equal to 2
