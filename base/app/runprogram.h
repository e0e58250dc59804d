#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Starts a program (a bare name is looked for beside this program first) or
// opens a file through the shell. Returns the shell's result when above 32;
// otherwise "Nie można uruchomić programu; błąd nr <result>" is shown and the
// message box's answer returned.
std::intptr_t RunProgram(const std::string& file, const std::string& parameters);

// Whether RunProgram finds a program to start under that bare name: an
// executable beside this program or in PATH.
bool IsProgramInstalled(const std::string& name);

// Opens "<name>.PDF" from beside the program for the user; a failure is shown
// with its number and the path. The shell's result.
std::intptr_t OpenProgramPdf(std::string_view name);
