#pragma once

#include <string>

#include "platform/crypto/secret.h"

// The program's secret key, under which stored secrets (the firms' KSeF
// tokens) are sealed: the file named by Kalder.ini [main] "SecretKeyFile",
// else secret.key in the configuration folder, made at first use. Every
// workstation sharing a database folder needs the same file; it must never lie
// in the database folder (whose archives travel) or beside the program.
inline constexpr const char* kSecretKeySection = "main";
inline constexpr const char* kSecretKeyEntry = "SecretKeyFile";

std::string GetSecretKeyFilePath();

// The key, read once per path. With create a missing file is made. A damaged
// file, one that cannot be read or made, or one placed in the database or
// program folder is told to the user (once per path and run) and gives false;
// a missing file without create gives false silently.
bool GetProgramSecretKey(platform::crypto::SecretKey& key, bool create);
