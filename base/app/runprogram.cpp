#include "base/app/runprogram.h"

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

std::intptr_t RunProgram(const std::string& file, const std::string& parameters) {
  const std::string target =
      file.find('/') == std::string::npos ? platform::win::JoinPath(platform::win::ProgramDir(), file) : file;
  const std::intptr_t result = platform::win::StartProgram(target, parameters);
  if (result > 32) return result;
  return MsgBox("Nie można uruchomić programu; błąd nr " + std::to_string(result),
                MB_OK | MB_ICONINFORMATION);
}

bool IsProgramInstalled(const std::string& name) {
  return !platform::win::FindProgram(platform::win::JoinPath(platform::win::ProgramDir(), name)).empty();
}

std::intptr_t OpenProgramPdf(std::string_view name) {
  const std::string path = MakeProgramFilePath(name, "PDF");
  const std::intptr_t result = platform::win::OpenForUser(path);
  if (result <= 32)
    MsgBox("Nie udało się uruchomić programu przeznaczonego do przeglądania plików PDF\n(Błąd " +
           std::to_string(result) + ")\nPlik: " + path);
  return result;
}
