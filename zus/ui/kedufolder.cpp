#include "zus/ui/kedufolder.h"

#include <filesystem>
#include <system_error>

#include "base/files/filefolders.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"

namespace pw = platform::win;

namespace {

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The documents folder when there is one (a fresh home may lack it), else
// the home folder: the dialog never starts in a folder that is not there.
std::string DocumentsOrHome() { return pw::UserDocumentsDir(); }

}  // namespace

std::string KeduInitialFolder(std::int32_t firmId, const std::string& folderName) {
  if (firmId == 0) {
    const std::string dir = GetMachineIniString("Platnik", "dir", "");
    return IsFolder(dir) ? dir : DocumentsOrHome();
  }
  const std::string stored =
      pw::GetPrivateProfileString("Platnik", "dir", "", GetBusinessIniPath(firmId), std::string::npos);
  if (!stored.empty() && pw::CreateDirectories(stored)) return stored;
  const auto command = pw::RegQueryValue(pw::RegRoot::ClassesRoot, "Platnik.RejestrPlatnikow\\shell\\open\\command", "");
  if (command && command->type == pw::RegType::String && !command->text.empty()) {
    // The program's path: quoted, or up to the first blank.
    std::string program = command->text;
    if (program[0] == '"') {
      program = program.substr(1, program.find('"', 1) == std::string::npos ? std::string::npos
                                                                              : program.find('"', 1) - 1);
    } else {
      program = program.substr(0, program.find(' '));
    }
    const auto slash = program.find_last_of("/\\");
    if (slash != std::string::npos) {
      // The folder name comes from the firm's data: made safe, it stays one
      // folder below Płatnik's.
      const std::string folder = pw::JoinPath(program.substr(0, slash), MakeSafeFileName(folderName));
      if (pw::CreateDirectories(folder)) return folder;
    }
  }
  return DocumentsOrHome();
}

void RememberKeduFolder(std::int32_t firmId, const std::string& chosenPath) {
  const auto slash = chosenPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : chosenPath.substr(0, slash);
  if (folder.empty()) return;
  if (firmId == 0) {
    SetMachineIniString("Platnik", "dir", folder.c_str());
  } else {
    pw::WritePrivateProfileString("Platnik", "dir", folder.c_str(), GetBusinessIniPath(firmId));
  }
}
