#include "base/settings/settingsreport.h"

#include <cerrno>
#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/text/outsidevalue.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/profile.h"

namespace {

// Files whose failure was told, with the error; cleared by a good write.
std::map<std::string, int>& ToldWrites() {
  static std::map<std::string, int> told;
  return told;
}

std::set<std::string>& ToldSizes() {
  static std::set<std::string> told;
  return told;
}

// Keys whose value was told: file, section and key.
std::set<std::tuple<std::string, std::string, std::string>>& ToldValues() {
  static std::set<std::tuple<std::string, std::string, std::string>> told;
  return told;
}

// Lines told but not yet shown.
std::vector<std::string>& PendingValues() {
  static std::vector<std::string> pending;
  return pending;
}

SettingsReportScheduler& Scheduler() {
  static SettingsReportScheduler scheduler;
  return scheduler;
}

// Whether every line pending is of a whole number.
bool& PendingOnlyNumbers() {
  static bool only = true;
  return only;
}

void ShowPendingValues() {
  std::vector<std::string> lines = std::exchange(PendingValues(), {});
  const bool numbers = std::exchange(PendingOnlyNumbers(), true);
  if (lines.empty()) return;
  std::string text = numbers ? "Niektóre ustawienia nie są liczbami całkowitymi, więc program używa zamiast nich "
                               "wartości domyślnych:\n"
                             : "Niektórych ustawień nie można odczytać, więc program używa zamiast nich wartości "
                               "domyślnych:\n";
  for (const std::string& line : lines) text += "\n" + line;
  MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void TellUnreadValue(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view value, const ReadAnswer& answer, bool number) {
  if (!ToldValues().emplace(file, std::string(section), std::string(key)).second) return;
  const bool first = PendingValues().empty();
  PendingValues().push_back(
      DescribeUnreadValue(file + ", sekcja [" + std::string(section) + "], klucz " + std::string(key), value, answer));
  if (!number) PendingOnlyNumbers() = false;
  if (!first) return;
  if (Scheduler())
    Scheduler()(ShowPendingValues);
  else
    ShowPendingValues();
}

void ReportUnreadProfileValue(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view value, std::string_view reason) {
  if (!reason.empty()) {
    TellUnreadValue(file, section, key, value, ReadAnswer::NotRead(std::string(reason)), false);
    return;
  }
  std::int64_t number = 0;
  const ReadAnswer answer = ReadOutsideInteger(value, INT_MIN, INT_MAX, number);
  TellUnreadValue(file, section, key, value, answer ? ReadAnswer::NotRead("to nie jest liczba całkowita") : answer,
                  true);
}

void ReportOversizeFile(const std::string& path, std::uint64_t size) {
  if (!ToldSizes().insert(path).second) return;
  MsgBox("Plik ustawień " + path + " jest za duży (" + std::to_string(size) +
             " bajtów, a najwyżej może mieć 1 MB), więc nie został odczytany. Program używa "
             "ustawień domyślnych i nie zapisze zmian w tym pliku.",
         MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void ReportUnreadSetting(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view value, std::string_view reason) {
  TellUnreadValue(file, section, key, value, ReadAnswer::NotRead(std::string(reason)), false);
}

std::string SystemErrorReason(int error) {
  // The one sorting of errno values; these words fit a write of settings.
  using platform::win::FileFault;
  switch (platform::win::ClassifyFileError(error)) {
    case FileFault::kNoRight: return "brak uprawnień do zapisu";
    case FileFault::kReadOnly: return "system plików jest tylko do odczytu";
    case FileFault::kNoSpace: return "brak miejsca na dysku";
    case FileFault::kTooLarge: return "plik jest za duży";
    case FileFault::kNotFound: return "folder nie istnieje";
    case FileFault::kDevice: return "błąd odczytu lub zapisu na dysku";
    default: return platform::win::FileErrorText(error);
  }
}

void ReportSettingsWriteFailure(const std::string& path, int error, const std::string& cause) {
  auto [it, added] = ToldWrites().emplace(path, error);
  if (!added) {
    if (it->second == error) return;
    it->second = error;
  }
  MsgBox("Nie można zapisać ustawień w pliku " + path + ": " +
             (cause.empty() ? SystemErrorReason(error) : cause),
         MB_OK | MB_ICONEXCLAMATION);
}

bool CheckSettingsWrite(bool ok, const std::string& path) {
  if (ok) {
    ToldWrites().erase(path);
    return true;
  }
  const int error = platform::win::LastFileUpdateError();
  ReportSettingsWriteFailure(path, error ? error : EIO, platform::win::LastFileUpdateCause());
  return false;
}

void InstallSettingsFileReports() {
  platform::win::SetOversizeFileHandler(ReportOversizeFile);
  platform::win::SetUnreadProfileValueHandler(ReportUnreadProfileValue);
}

SettingsReportScheduler SetSettingsReportScheduler(SettingsReportScheduler scheduler) {
  return std::exchange(Scheduler(), std::move(scheduler));
}

void ForgetSettingsReports() {
  ToldWrites().clear();
  ToldSizes().clear();
  ToldValues().clear();
  PendingValues().clear();
  PendingOnlyNumbers() = true;
}
