#include "shell/app/cmdline.h"

#include <cctype>
#include <cstdlib>

CommandLineSwitches ParseCommandLine(std::string_view line) {
  std::string upper(line);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  CommandLineSwitches s;
  s.askFolder = upper.find("/B") != std::string::npos;
  s.repair = upper.find("/R") != std::string::npos;
  s.compact = upper.find("/C") != std::string::npos;
  s.exportAll = upper.find("/A") != std::string::npos;
  const std::size_t y = upper.find("/Y");
  if (y != std::string::npos) {
    s.hasYear = true;
    // As atoi: blanks and a sign allowed, digits up to the first other character.
    const long value = std::strtol(upper.c_str() + y + 2, nullptr, 10);
    s.year = static_cast<unsigned short>(value);
  }
  return s;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& arg : arguments) {
    if (!line.empty()) line += ' ';
    if (arg.find(' ') != std::string::npos)
      line += '"' + arg + '"';
    else
      line += arg;
  }
  return line;
}
