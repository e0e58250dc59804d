#include "ksef/settings/ksefsettings.h"

#include "base/settings/machineini.h"
#include "platform/win/profile.h"

namespace {

// Today's addresses of the three environments. The interface's bases are the
// ministry's (CIRFMF/ksef-docs, srodowiska.md: the TEST base; the DEMO and
// production bases agree across public clients of the interface), the QR
// hosts are the ministry's (kody-qr.md), the web application's hosts are
// those the ministry's application answers at (seen in public clients only).
struct Defaults {
  const char* api;
  const char* app;
  const char* qr;
};
constexpr Defaults kDefaults[3] = {
    {"https://api.ksef.mf.gov.pl/v2", "ap.ksef.mf.gov.pl", "https://qr.ksef.mf.gov.pl"},
    {"https://api-demo.ksef.mf.gov.pl/v2", "ap-demo.ksef.mf.gov.pl",
     "https://qr-demo.ksef.mf.gov.pl"},
    {"https://api-test.ksef.mf.gov.pl/v2", "ap-test.ksef.mf.gov.pl",
     "https://qr-test.ksef.mf.gov.pl"},
};

std::string Setting(KsefEnvironmentKind kind, const char* name, const char* def) {
  const std::string key = std::string(KsefSettingsPrefix(kind)) + name;
  // A certificate's Base64 text is far longer than a plain setting.
  std::string value = platform::win::GetPrivateProfileString(
      kKsefSection, key, "", GetMachineIniPath(), std::string::npos);
  return value.empty() ? std::string(def) : value;
}

const char* CertificateKey(KsefKeyUsage usage) {
  return usage == KsefKeyUsage::Token ? "TokenCertificate" : "SymmetricKeyCertificate";
}

}  // namespace

KsefEnvironmentKind KsefKindOf(int environment) {
  if (environment == 0) return KsefEnvironmentKind::Production;
  return GetMachineIniInt(kKsefSection, "DemoIsTest", 0) == 1 ? KsefEnvironmentKind::Test
                                                              : KsefEnvironmentKind::Demo;
}

const char* KsefSettingsPrefix(KsefEnvironmentKind kind) {
  switch (kind) {
    case KsefEnvironmentKind::Production:
      return "";
    case KsefEnvironmentKind::Demo:
      return "Demo";
    case KsefEnvironmentKind::Test:
      return "Test";
  }
  return "";
}

std::string KsefApiUrl(int environment) {
  const KsefEnvironmentKind kind = KsefKindOf(environment);
  return Setting(kind, "Api", kDefaults[static_cast<int>(kind)].api);
}

std::string KsefAppHost(int environment) {
  const KsefEnvironmentKind kind = KsefKindOf(environment);
  return Setting(kind, "App", kDefaults[static_cast<int>(kind)].app);
}

std::string KsefQrUrl(int environment) {
  const KsefEnvironmentKind kind = KsefKindOf(environment);
  return Setting(kind, "Qr", kDefaults[static_cast<int>(kind)].qr);
}

std::string KsefStoredCertificate(int environment, KsefKeyUsage usage) {
  return Setting(KsefKindOf(environment), CertificateKey(usage), "");
}

bool StoreKsefCertificate(int environment, KsefKeyUsage usage, const std::string& base64) {
  const std::string key =
      std::string(KsefSettingsPrefix(KsefKindOf(environment))) + CertificateKey(usage);
  return SetMachineIniString(kKsefSection, key.c_str(), base64.c_str());
}

std::string KsefEnvironmentSuffix(int environment) { return environment ? "-demo" : ""; }

std::string KsefEnvironmentName(int environment) { return environment ? "demo" : "produkcyjnego"; }
