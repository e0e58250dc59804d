#include "edeclarations/edeksettings.h"

#include <cstdlib>
#include <fstream>

#include "base/app/appcontext.h"
#include "base/settings/machineini.h"
#include "platform/win/folders.h"

namespace {

constexpr const char* kSection = "eDeklaracje";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? home : "/tmp";
}

// A folder of the XDG user folders: the variable, then user-dirs.dirs of the
// configuration home, then the usual name under the home folder.
std::string UserFolder(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs = (configHome && *configHome == '/' ? std::string(configHome)
                                                             : HomeFolder() + "/.config") +
                           "/user-dirs.dirs";
  std::ifstream in(dirs);
  std::string line;
  const std::string key = std::string(variable) + "=";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = HomeFolder() + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return HomeFolder() + "/" + fallback;
}

}  // namespace

std::string EdekGatewayHost() {
  return GetTestGateway()
             ? GetMachineIniString(kSection, "TestGateHost", "test-bramka.edeklaracje.gov.pl")
             : GetMachineIniString(kSection, "GateHost", "bramka.e-deklaracje.mf.gov.pl");
}

std::string EdekGatewayCaFile() {
  return GetMachineIniString(kSection, GetTestGateway() ? "TestGateCaFile" : "GateCaFile", "");
}

std::string QualifiedRootsFolder() {
  return GetMachineIniString(kSection, "QualifiedRoots",
                             platform::win::JoinPath(platform::win::ConfigDir(), "roots"));
}

std::string TrustedProfileSignerHost() {
  return GetMachineIniString(kSection, "SignerHost", "moj.gov.pl");
}

std::string CryptokiKindPath(int kind) {
  return GetMachineIniString("Cryptoki", "Kind" + std::to_string(kind), "");
}

std::string CertificateStoreFolder() {
  return platform::win::JoinPath(platform::win::ConfigDir(), "certs");
}

std::string UserDocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }
std::string UserDownloadsFolder() { return UserFolder("XDG_DOWNLOAD_DIR", "Downloads"); }
