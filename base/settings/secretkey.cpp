#include "base/settings/secretkey.h"

#include <functional>
#include <map>
#include <set>

#include "base/app/appcontext.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "platform/win/folders.h"

namespace {

std::map<std::string, platform::crypto::SecretKey>& LoadedKeys() {
  static std::map<std::string, platform::crypto::SecretKey> keys;
  return keys;
}

// Failures already told, so that a list of firms does not repeat them.
std::set<std::string>& ToldPaths() {
  static std::set<std::string> told;
  return told;
}

bool LiesIn(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::string prefix = folder;
  if (prefix.back() != '/') prefix += '/';
  return path.compare(0, prefix.size(), prefix) == 0;
}

void TellOnce(const std::string& path, const std::function<void()>& tell) {
  if (ToldPaths().insert(path).second) tell();
}

}  // namespace

std::string GetSecretKeyFilePath() {
  const std::string configured = GetMachineIniString(kSecretKeySection, kSecretKeyEntry, "");
  if (!configured.empty()) return configured;
  return platform::win::JoinPath(platform::win::ConfigDir(), "secret.key");
}

bool GetProgramSecretKey(platform::crypto::SecretKey& key, bool create) {
  const std::string path = GetSecretKeyFilePath();
  if (const auto found = LoadedKeys().find(path); found != LoadedKeys().end()) {
    key = found->second;
    return true;
  }
  if (LiesIn(path, GetDatabaseFolder()) || LiesIn(path, platform::win::ProgramDir())) {
    TellOnce(path, [&] {
      MsgBox("Plik klucza " + path +
                 " nie może leżeć w folderze bazy danych ani w folderze programu.\n"
                 "Wskaż inny plik w ustawieniu SecretKeyFile pliku Kalder.ini.",
             MB_OK | MB_ICONEXCLAMATION);
    });
    return false;
  }
  const platform::crypto::KeyFileResult result =
      platform::crypto::LoadSecretKeyFile(path, create, key);
  switch (result.status) {
    case platform::crypto::KeyFileStatus::Ok:
      LoadedKeys()[path] = key;
      return true;
    case platform::crypto::KeyFileStatus::Missing:
      return false;
    case platform::crypto::KeyFileStatus::Damaged:
      TellOnce(path, [&] { ShowFileDamagedMessage(path); });
      return false;
    case platform::crypto::KeyFileStatus::Failed:
      TellOnce(path, [&] { ShowFileException(FileError::FromErrno(result.error, path)); });
      return false;
  }
  return false;
}
