#pragma once

#include <string>
#include <string_view>
#include <vector>

// The switches of the main program's command line. Each is found by a plain
// substring search anywhere in the upper-cased line, so "/b" inside a quoted
// path asks for the folder just as the switch does.
struct CommandLineSwitches {
  bool askFolder = false;  // /B
  bool repair = false;     // /R
  bool compact = false;    // /C
  bool exportAll = false;  // /A
  bool hasYear = false;    // /Y given
  // The number right after /Y, truncated to 16 bits unsigned; 0 when no digits follow.
  unsigned short year = 0;

  // The /Y year is usable as the working year (2010 to 2030).
  bool YearInRange() const { return year >= 2010 && year <= 2030; }
};

CommandLineSwitches ParseCommandLine(std::string_view line);

// The command line as the program received it: the arguments joined by
// blanks, those holding a blank in double quotes.
std::string JoinArguments(const std::vector<std::string>& arguments);
