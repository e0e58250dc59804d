#include "base/app/programstart.h"

#include <cstdlib>
#include <string_view>

#include "platform/win/folders.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view asked = platform ? platform : "";
  if (asked.starts_with("xcb")) return IsSet("DISPLAY");
  if (asked.starts_with("wayland")) return IsSet("WAYLAND_DISPLAY");
  if (!asked.empty()) return true;
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

int PrepareProgramStart(const std::vector<std::string>& arguments, const ProgramIdentity& who,
                        std::FILE* out, std::FILE* err) {
  platform::win::UseFileCreationMaskOf({});
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      std::fprintf(out, "%s %s (%s)\n", who.command, who.version, who.title);
      return 0;
    }
    if (argument == "--help") {
      std::fprintf(out, "%s %s\nUżycie: %s [przełączniki]\n%s  --help     ten opis\n  --version  wersja programu\n",
                   who.title, who.version, who.command, who.usage);
      return 0;
    }
  }
  if (!HasDisplay()) {
    std::fprintf(err,
                 "%s: program potrzebuje ekranu graficznego, a żaden nie jest dostępny (nie ustawiono "
                 "zmiennej DISPLAY ani WAYLAND_DISPLAY).\n",
                 who.command);
    return 1;
  }
  return -1;
}
