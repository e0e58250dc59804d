#include "shell/app/apphelpers.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/app/browser.h"
#include "base/dates/calendar.h"
#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/display/displaysettings.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

void OpenUrl(const std::string& address) {
  if (OpenInBrowser(address) == platform::win::kShellNoAssociation)
    MsgBox("Brak przeglądarki internetowej");
}

std::string FormatPeriod(PackedDate from, PackedDate to) {
  const int y1 = PackedYear(from), m1 = PackedMonth(from), d1 = PackedDay(from);
  const int y2 = PackedYear(to), m2 = PackedMonth(to), d2 = PackedDay(to);
  if (d1 == 1 && d2 == DaysInMonth(y2, m2)) {
    const std::string first = CMonth(y1, m1).Format();
    if (y1 == y2) {
      if (m1 == 1 && m2 == 12) return std::to_string(y1);
      // One month by its name (MAR.2024), as the titles "VAT-7 za ..." read.
      if (m1 == m2) return FormatMonthYear(y1, m1);
      if (m2 % 3 == 0 && m1 == m2 - 2) return std::to_string(m2 / 3) + " kw. " + std::to_string(y1);
      if (m1 == 1 && m2 == 6) return "I poł. " + std::to_string(y1);
      if (m1 == 7 && m2 == 12) return "II poł. " + std::to_string(y1);
    }
    return first + ".." + CMonth(y2, m2).Format();
  }
  return FormatPackedDate(from) + ".." + FormatPackedDate(to);
}

std::string FormatMonthRangeYear(int year, int firstMonth, int lastMonth) {
  if (firstMonth == lastMonth) return FormatMonthYear(year, firstMonth);
  return GetMonthAbbrDot(firstMonth) + "-" + GetMonthAbbrDot(lastMonth) + std::to_string(year);
}

void SetPdfAccrual(unsigned char value) { SetUserIniInt("PDF", "PKPR_Accr", value); }
void SetPdfAlternateItems(unsigned char value) { SetUserIniInt("PDF", "AlternateItems", value); }
void SetPdfDuplex(unsigned char value) { SetUserIniInt("PDF", "Duplex", value); }
void SetPdfTwoPartBook(unsigned char value) { SetUserIniInt("PDF", "PKPR", value + 1); }

namespace {

// PRETTY_NAME of /etc/os-release, empty when missing.
std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

}  // namespace

void ShowSystemInformation() {
  struct utsname u {};
  std::string text;
  const std::string os = OsReleaseName();
  if (!os.empty()) text += "System: " + os + "\n";
  if (uname(&u) == 0) {
    text += std::string("Jądro: ") + u.sysname + " " + u.release + "\n";
    text += std::string("Komputer: ") + u.nodename + " (" + u.machine + ")";
  }
  MsgBox(text, MB_OK | MB_ICONINFORMATION);
}

namespace {

// The library's absolute path in the program folder, empty when the name is
// not a plain file name, the folder is not absolute or a file is missing.
std::string InstalledBrowserPath(const std::string& library) {
  if (library.empty() || library.find('/') != std::string::npos || library == "." || library == "..")
    return {};
  const std::string folder = platform::win::ProgramDir();
  if (folder.empty() || folder[0] != '/') return {};
  const std::string path = platform::win::JoinPath(folder, library);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const std::string list = ClassificationListFile(library);
  if (!list.empty() && !std::filesystem::is_regular_file(platform::win::JoinPath(folder, list), ec))
    return {};
  return path;
}

}  // namespace

std::string ClassificationListFile(const std::string& library) {
  if (library == kCn2020Library) return "cn2020.lst";
  if (library == kPkwiu2008Library) return "pkwiu2008.lst";
  return {};
}

bool BrowseClassification(const char* library, const char* missingText, void* parent,
                          std::string& code) {
  using BrowseFn = bool (*)(void* parent, int fontIndex, char* code);
  const std::string path = InstalledBrowserPath(library ? library : "");
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  BrowseFn browse = handle ? reinterpret_cast<BrowseFn>(dlsym(handle, "Browse")) : nullptr;
  if (!browse) {
    if (handle) dlclose(handle);
    MsgBox(missingText);
    return false;
  }
  // The library reads at most 10 characters of the starting code and writes
  // at most 11 bytes; the buffer is larger than both.
  char buffer[64] = {};
  std::strncpy(buffer, code.c_str(), sizeof buffer - 1);
  const bool chosen = browse(parent, GetDialogFontIndex(), buffer);
  dlclose(handle);
  if (chosen) code = buffer;
  return chosen;
}

bool IsClassificationBrowserInstalled(const char* library) {
  const std::string path = InstalledBrowserPath(library ? library : "");
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return false;
  const bool found = dlsym(handle, "Browse") != nullptr;
  dlclose(handle);
  return found;
}

bool BrowseCnClassification(void* parent, std::string& code) {
  return BrowseClassification(kCn2020Library, "Nie znaleziono Nomenklatury Scalonej", parent, code);
}

bool BrowsePkwiu2008(void* parent, std::string& code) {
  return BrowseClassification(kPkwiu2008Library, "Nie znaleziono PKWiU 2008", parent, code);
}

bool BrowsePkwiu2015(void* parent, std::string& code) {
  return BrowseClassification(kPkwiu2015Library, "Nie znaleziono PKWiU 2015", parent, code);
}
