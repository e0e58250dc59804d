#include "ksef/settings/ksefsettings.h"

#include "base/settings/machineini.h"
#include "platform/win/profile.h"

std::string KsefHostOrKey(int index) {
  static constexpr const char* kKeys[4] = {"Host", "DemoHost", "PublicKey", "DemoPublicKey"};
  if (index < 0 || index > 3) return {};
  // A key's Base64 text (392 characters) is longer than a plain setting.
  return platform::win::GetPrivateProfileString(kKsefSection, kKeys[index], "",
                                                GetMachineIniPath(), std::string::npos);
}

std::string KsefEnvironmentSuffix(int environment) { return environment ? "-demo" : ""; }
