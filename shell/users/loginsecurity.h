#pragma once

#include <cstdint>
#include <string>

// Whether logins are in force for the open database, kept in section
// [supervisor] of its database.ini: "pwd" is the administrator's password in
// stored form (scrambled with seed 0), and "s", present only while logins are
// off, is the stored "pwd" scrambled again with the program's check seed.

// The seed of the "s" check value.
inline constexpr std::uint32_t kSupervisorCheckSeed = 0x4B564458u;

// Points every reader and writer of database.ini at the folder's file.
void SetDatabaseIniPath(const std::string& databaseFolder);
const std::string& GetDatabaseIniPath();

// The check value that says logins are off for this stored password.
std::string SupervisorCheckValue(const std::string& storedPassword);

// True unless "s" matches the stored "pwd" (a missing file, section or key all
// mean that logins are required).
bool IsLoginRequired();

// On deletes "s"; off writes it for the stored "pwd". The profile write's result.
bool SetLoginSecurity(bool on);

// "pwd" as stored, empty when missing.
std::string ReadSupervisorPassword();
// Stores the password scrambled with seed 0 as "pwd".
bool WriteSupervisorPassword(const std::string& password);

// The administrator's password that switching the security on sets: the
// machine-wide setting [main] "InitialAdminPassword".
std::string GetInitialAdminPassword();
