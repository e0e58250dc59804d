#pragma once

#include <cstdint>
#include <string>

// True when the program runs under a Windows emulation layer; never on Linux.
// Kept because callers choose their path by it.
bool IsRunningOnWine();

// Opens a web address or a file for the user (the desktop's browser or viewer).
// Returns the shell's result: above 32 on success.
std::intptr_t OpenInBrowser(const std::string& address);
