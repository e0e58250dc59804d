#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Starts a program (platform::win::StartProgram). A bare name is one of
// the programs shipped beside this program ("backup", "dravel") and is taken
// only from the program folder, never from PATH, where anyone's program of
// that name could stand. Returns the shell's result when above 32;
// otherwise "Nie można uruchomić programu; błąd nr <result>" is shown and the
// message box's answer returned.
std::intptr_t RunProgram(const std::string& file, const std::string& parameters);

// Whether RunProgram finds a program to start under that bare name: an
// executable in the program folder.
bool IsProgramInstalled(const std::string& name);

// Opens "<name>.PDF" from beside the program for the user; a failure is shown
// with its number and the path. The shell's result.
std::intptr_t OpenProgramPdf(std::string_view name);
