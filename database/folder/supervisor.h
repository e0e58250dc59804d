#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The supervisor values of a database folder (database.ini [supervisor]):
// the login name, the password and the check value that switches logins off.
//
// A new database takes its initial values from the installation settings, the
// file supervisor.ini ([supervisor] name, pwd, s) in the configuration folder
// or, when there is none, beside the program. The password is kept there and
// in database.ini only in a salted one-way form (PBKDF2-HMAC-SHA256, see
// HashSupervisorPassword); the scrambled form of older databases is still
// accepted by VerifySupervisorPassword.
struct SupervisorValues {
  std::string name;
  std::string pwd;
  std::string s;
};

// The installation's initial values; false when no settings file holds all
// three.
bool ReadInitialSupervisorValues(SupervisorValues& values);
bool WriteSupervisorValues(const std::string& folder, const SupervisorValues& values);

// The stored form of a password, the administrator's and the users' alike:
// "K1$<salt>$<hash>", PBKDF2-HMAC-SHA256 with a random salt, salt and hash in
// Base64; 48 characters, so that it and its check value stay within the 100
// characters the login code reads. Empty when no random salt could be made.
std::string HashSupervisorPassword(std::string_view password);

// The one-way form of an older scrambled password, for data that must not
// carry the scramble (the transfer archive): "K1S$<salt>$<hash>", the same
// hash over the scrambled text. VerifyStoredPassword scrambles what is typed
// under the holder's seed and compares; the login then stores the K1 form.
std::string HashScrambledPassword(std::string_view scrambled);

// True when the stored form is the one-way form above (K1, not K1S).
bool IsHashedPassword(std::string_view stored);

// True when typed is the password of the stored form: the one-way form above,
// or the scrambled form of data made before it, whose seed is the holder's
// user ID (0 for the administrator). An empty stored form matches nothing.
bool VerifyStoredPassword(std::string_view stored, std::string_view typed, std::uint32_t scrambleSeed);
// VerifyStoredPassword for the administrator (seed 0).
bool VerifySupervisorPassword(std::string_view stored, std::string_view typed);

// The check value that marks logins as switched off: the scrambled form of the
// stored password text under the program's fixed check seed.
inline constexpr std::uint32_t kSupervisorCheckSeed = 0x4B414C44u;
std::string SupervisorCheckValue(std::string_view storedPwd);
