#include "jpk/gateway/jpksettings.h"

#include <filesystem>

#include "base/app/appcontext.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "platform/win/folders.h"

namespace {

constexpr const char* kSection = "JPK";

JpkServiceSetting Service(const char* hostKey, const char* testHostKey, const char* caKey,
                          const char* testCaKey) {
  const bool test = GetTestGateway() && testHostKey;
  JpkServiceSetting s;
  s.key = test ? testHostKey : hostKey;
  s.host = GetMachineIniString(kSection, s.key, "");
  s.caFile = GetMachineIniString(kSection, test ? testCaKey : caKey, "");
  return s;
}

}  // namespace

JpkServiceSetting JpkGateService() {
  return Service("GateHost", "TestGateHost", "GateCaFile", "TestGateCaFile");
}

JpkServiceSetting JpkMicroService() {
  return Service("MicroHost", "TestMicroHost", "MicroCaFile", "TestMicroCaFile");
}

JpkServiceSetting JpkMicroOldService() {
  return Service("MicroOldHost", nullptr, "MicroOldCaFile", nullptr);
}

std::string JpkBlobCaFile() {
  return GetMachineIniString(kSection, GetTestGateway() ? "TestBlobCaFile" : "BlobCaFile", "");
}

std::string JpkKeyCertFile() {
  return GetMachineIniString(kSection, GetTestGateway() ? "KeyCertTest" : "KeyCert", "");
}

std::string JpkStartFolder() {
  std::string folder = GetRegistryString("", "JpkDir", "");
  if (folder.empty()) folder = platform::win::UserDocumentsDir();
  return folder;
}

void StoreJpkFolder(const std::string& folderOrFile) {
  std::filesystem::path p(folderOrFile);
  const std::string folder =
      std::filesystem::is_directory(p) ? p.string() : p.parent_path().string();
  if (!folder.empty()) SetRegistryString("", "JpkDir", folder);
}
