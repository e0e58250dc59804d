#include "base/settings/settingsreport.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "base/msgbox/msgbox.h"
#include "platform/win/fileupdate.h"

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

void ReportOversizeFile(const std::string& path, std::uint64_t size) {
  if (!ToldSizes().insert(path).second) return;
  MsgBox("Plik ustawień " + path + " jest za duży (" + std::to_string(size) +
             " bajtów, a najwyżej może mieć 1 MB), więc nie został odczytany. Program używa "
             "ustawień domyślnych i nie zapisze zmian w tym pliku.",
         MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::string SystemErrorReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "brak uprawnień do zapisu";
    case EROFS:
      return "system plików jest tylko do odczytu";
    case ENOSPC:
      return "brak miejsca na dysku";
    case EDQUOT:
      return "wyczerpany przydział miejsca na dysku";
    case EFBIG:
      return "plik jest za duży";
    case ENOENT:
      return "folder nie istnieje";
    case ENOTDIR:
      return "zła ścieżka";
    case ENAMETOOLONG:
      return "zbyt długa ścieżka";
    case EIO:
      return "błąd odczytu lub zapisu na dysku";
    default:
      return "błąd systemu nr " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

void ReportSettingsWriteFailure(const std::string& path, int error) {
  auto [it, added] = ToldWrites().emplace(path, error);
  if (!added) {
    if (it->second == error) return;
    it->second = error;
  }
  MsgBox("Nie można zapisać ustawień w pliku " + path + ": " + SystemErrorReason(error),
         MB_OK | MB_ICONEXCLAMATION);
}

bool CheckSettingsWrite(bool ok, const std::string& path) {
  if (ok) {
    ToldWrites().erase(path);
    return true;
  }
  const int error = platform::win::LastFileUpdateError();
  ReportSettingsWriteFailure(path, error ? error : EIO);
  return false;
}

void InstallSettingsFileReports() { platform::win::SetOversizeFileHandler(ReportOversizeFile); }

void ForgetSettingsReports() {
  ToldWrites().clear();
  ToldSizes().clear();
}
