#include "base/app/calculator.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/win/shell.h"

const char* const* DesktopCalculatorNames() {
  static const char* const names[] = {
      "gnome-calculator", "kcalc",     "galculator", "qalculate-gtk",
      "qalculate-qt",     "mate-calc", "xcalc",      nullptr};
  return names;
}

std::string FindDesktopCalculator() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string_view dirs(path);
  for (const char* const* name = DesktopCalculatorNames(); *name; ++name) {
    std::size_t start = 0;
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string_view::npos) end = dirs.size();
      const std::string_view dir = dirs.substr(start, end - start);
      if (!dir.empty()) {
        const std::string candidate = std::string(dir) + "/" + *name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
      }
      start = end + 1;
    }
  }
  return {};
}

bool StartDesktopCalculator() {
  const std::string calculator = FindDesktopCalculator();
  if (calculator.empty()) return false;
  return platform::win::StartProgram(calculator) > 32;
}
