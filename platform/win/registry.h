#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

// The registry of the program, kept in registry.ini of the configuration folder:
// one section per key path, typed values under it. Key paths and value names are
// compared without regard to case; paths use '\' between their parts.

enum class RegRoot { CurrentUser, ClassesRoot, LocalMachine };
enum class RegType { Dword, String, Binary };

struct RegValue {
  RegType type = RegType::String;
  std::uint32_t dword = 0;
  std::string text;
  std::vector<unsigned char> binary;

  static RegValue Dword(std::uint32_t v);
  static RegValue String(std::string v);
  static RegValue Binary(std::vector<unsigned char> v);
};

// Windows error codes the callers compare against.
constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorWriteFault = 29;

// Full path of the store file (the configuration folder's registry.ini).
std::string RegistryFilePath();

bool RegKeyExists(RegRoot root, std::string_view keyPath);

// The value, or nothing when the key or the value is missing. Values of
// HKEY_CURRENT_USER\Control Panel\International that were never stored read as
// the Polish regional defaults (see regional.h).
std::optional<RegValue> RegQueryValue(RegRoot root, std::string_view keyPath,
                                      std::string_view name);

// Creates the key (and its parents) when missing.
long RegCreateKey(RegRoot root, std::string_view keyPath);

// Creates the key when missing and sets the value.
long RegSetValue(RegRoot root, std::string_view keyPath, std::string_view name,
                 const RegValue& value);

long RegDeleteValue(RegRoot root, std::string_view keyPath, std::string_view name);

// Deletes the key with all its subkeys.
long RegDeleteKey(RegRoot root, std::string_view keyPath);

std::vector<std::string> RegEnumValueNames(RegRoot root, std::string_view keyPath);
std::vector<std::string> RegEnumSubKeys(RegRoot root, std::string_view keyPath);

}  // namespace platform::win
