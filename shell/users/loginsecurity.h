#pragma once

#include <string>

// Whether logins are in force for the open database, kept in section
// [supervisor] of its database.ini: "pwd" is the administrator's password in
// stored form, and "s", present only while logins are off, is the check value
// of the stored "pwd" (SupervisorCheckValue).

// Points every reader and writer of database.ini at the folder's file.
void SetDatabaseIniPath(const std::string& databaseFolder);

// True unless "s" matches the stored "pwd" (a missing file, section or key all
// mean that logins are required).
bool IsLoginRequired();

// On deletes "s"; off writes it for the stored "pwd". The profile write's result.
bool SetLoginSecurity(bool on);

// "pwd" as stored, empty when missing.
std::string ReadSupervisorPassword();
// Stores the password's one-way form as "pwd".
bool WriteSupervisorPassword(const std::string& password);
// True when typed is the administrator's password.
bool IsSupervisorPassword(const std::string& typed);

// The administrator's password that switching the security on sets: the
// machine-wide setting [main] "InitialAdminPassword".
std::string GetInitialAdminPassword();
