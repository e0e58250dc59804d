#include "base/app/runprogram.h"

#include <filesystem>

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

std::intptr_t RunProgram(const std::string& file, const std::string& parameters) {
  std::string target = file;
  if (target.find('/') == std::string::npos) {
    const std::string beside = platform::win::JoinPath(platform::win::ProgramDir(), file);
    std::error_code ec;
    if (std::filesystem::exists(beside, ec)) target = beside;
  }
  const std::intptr_t result = platform::win::ShellExecute("open", target, parameters);
  if (result > 32) return result;
  return MsgBox("Nie można uruchomić programu; błąd nr " + std::to_string(result),
                MB_OK | MB_ICONINFORMATION);
}

bool IsProgramInstalled(const std::string& name) {
  const std::string beside = platform::win::JoinPath(platform::win::ProgramDir(), name);
  return !platform::win::FindProgram(beside).empty() || !platform::win::FindProgram(name).empty();
}

std::intptr_t OpenProgramPdf(std::string_view name) {
  const std::string path = MakeProgramFilePath(name, "PDF");
  const std::intptr_t result = platform::win::OpenForUser(path);
  if (result <= 32)
    MsgBox("Nie udało się uruchomić programu przeznaczonego do przeglądania plików PDF\n(Błąd " +
           std::to_string(result) + ")\nPlik: " + path);
  return result;
}
