#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Who a program is, for its command line's answers.
struct ProgramIdentity {
  const char* command;  // the program file's name: "venmark"
  const char* title;    // "Kalder VX"
  const char* version;  // "25.6.14"
  const char* usage;    // the switches, one line each, after "Użycie: <command> ..."
};

// Whether the start can open windows: a display named (DISPLAY for X11,
// WAYLAND_DISPLAY for Wayland, as QT_QPA_PLATFORM asks for one or the other),
// or a Qt platform that needs none (offscreen, the tests').
bool HasDisplay();

// What every program does before its application object exists: files and
// folders it creates are private from here on (UseFileCreationMaskOf); a
// "--help" or "--version" argument is answered on out and ends the program
// with 0, without a display; any other start without a display is told on
// err that it needs one and ends with 1 (a window system library would
// otherwise abort the process). -1 when the program goes on.
int PrepareProgramStart(const std::vector<std::string>& arguments, const ProgramIdentity& who,
                        std::FILE* out = stdout, std::FILE* err = stderr);
