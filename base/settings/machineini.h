#pragma once

#include <string>
#include <string_view>

// The machine-wide settings file Kalder.ini in the folder Kalder of the common
// documents folder: the database folder ([main] database) and the beta switch
// ([main] beta).

// Full path of Kalder.ini (the folder need not exist).
std::string GetMachineIniPath();

// The value, or def when the file, section or key is missing.
std::string GetMachineIniString(std::string_view section, std::string_view key,
                                std::string_view def);

// A missing or empty value gives def, text that is not a number gives 0.
int GetMachineIniInt(std::string_view section, std::string_view key, int def);

// Creates the folder when missing and writes the value; false when the folder
// cannot be created or the file cannot be written.
bool SetMachineIniString(const char* section, const char* key, const char* value);
