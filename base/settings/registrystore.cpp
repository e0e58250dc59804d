#include "base/settings/registrystore.h"

#include <cstring>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/settings/settingsreport.h"
#include "platform/win/registry.h"
#include "platform/win/utf8.h"

namespace pw = platform::win;

std::string ProgramRegistryKeyPath(std::string_view subkey) {
  std::string path(kProgramRegistryKey);
  if (!subkey.empty()) {
    path += '\\';
    path += subkey;
  }
  return path;
}

std::uint32_t GetRegistryDword(std::string_view subkey, std::string_view name, std::uint32_t def) {
  const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, ProgramRegistryKeyPath(subkey), name);
  if (!v || v->type != pw::RegType::Dword) return def;
  return v->dword;
}

std::string GetRegistryString(std::string_view subkey, std::string_view name,
                              std::string_view def) {
  const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, ProgramRegistryKeyPath(subkey), name);
  if (!v || v->type != pw::RegType::String) return std::string(def);
  return std::string(pw::Utf8Prefix(v->text, 259));
}

std::string GetRegistryLongString(std::string_view subkey, std::string_view name, std::string_view def) {
  const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, ProgramRegistryKeyPath(subkey), name);
  if (!v || v->type != pw::RegType::String) return std::string(def);
  return v->text;
}

namespace {

long SetProgramValue(std::string_view subkey, std::string_view name, const pw::RegValue& value) {
  const std::string path = ProgramRegistryKeyPath(subkey);
  const long rc = pw::RegCreateKey(pw::RegRoot::CurrentUser, path);
  if (!CheckSettingsWrite(rc == pw::kErrorSuccess, pw::RegistryFilePath())) return rc;
  // The designed result is the key's; a value that was not stored is told all the same.
  CheckSettingsWrite(
      pw::RegSetValue(pw::RegRoot::CurrentUser, path, name, value) == pw::kErrorSuccess,
      pw::RegistryFilePath());
  return rc;
}

}  // namespace

long SetRegistryDword(std::string_view subkey, std::string_view name, std::uint32_t value) {
  return SetProgramValue(subkey, name, pw::RegValue::Dword(value));
}

long SetRegistryString(std::string_view subkey, std::string_view name, std::string_view text) {
  return SetProgramValue(subkey, name, pw::RegValue::String(std::string(text)));
}

std::string GetInstallMapPath(std::string_view name) {
  const auto v = pw::RegQueryValue(pw::RegRoot::ClassesRoot, kInstallMapKey, name);
  if (!v || v->type != pw::RegType::String) return {};
  std::string path = std::string(pw::Utf8Prefix(v->text, 259));
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool StoreValueWithWinda(std::string_view label, int storeIndex, std::string_view name,
                         const void* data, std::size_t length) {
  // The helper program that wrote system values on Windows has no counterpart
  // here; our registry store is writable by the user, so the value is written
  // directly and a failure is reported as the helper's failure was.
  long rc = pw::kErrorFileNotFound;
  if (storeIndex == 1) {
    pw::RegValue value;
    if (length != 0) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      value = pw::RegValue::Binary(std::vector<unsigned char>(bytes, bytes + length));
    } else {
      value = pw::RegValue::String(data ? static_cast<const char*>(data) : "");
    }
    rc = pw::RegSetValue(pw::RegRoot::ClassesRoot, kInstallMapKey, name, value);
  }
  if (rc == pw::kErrorSuccess) return true;
  std::string text(label);
  text += " nie został zapisany";
  if (rc != pw::kErrorAccessDenied) text += ".\n(Błąd " + std::to_string(rc) + ")";
  MsgBox(text, MB_OK);
  return false;
}
