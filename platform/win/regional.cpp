#include "platform/win/regional.h"

#include "platform/win/collate.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "platform/win/utf8.h"

namespace platform::win {
namespace {

struct RegionalValue {
  std::string_view name;
  std::string_view value;
};

constexpr RegionalValue kPolishDefaults[] = {
    {"iLZero", "1"}, {"sDecimal", ","}, {"sGrouping", "3;0"},         {"sThousand", "\u00A0"},
    {"sDate", "."},  {"iDate", "1"},    {"sShortDate", "dd.MM.yyyy"},
};

// The 256-character buffer of the designed callers.
constexpr std::size_t kProfileReadChars = 255;

}  // namespace

std::string_view RegionalDefault(std::string_view name) {
  for (const RegionalValue& v : kPolishDefaults)
    if (EqualsNoCasePl(v.name, name)) return v.value;
  return {};
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def) {
  if (EqualsNoCasePl(section, "intl")) {
    const std::optional<RegValue> value =
        RegQueryValue(RegRoot::CurrentUser, kInternationalKey, key);
    if (value && value->type == RegType::String)
      return std::string(Utf8Prefix(value->text, kProfileReadChars));
  }
  return std::string(Utf8Prefix(def, kProfileReadChars));
}

int GetProfileInt(std::string_view section, std::string_view key, int def) {
  // Only the regional section has values (in the registry store).
  return ProfileStringToInt(GetProfileString(section, key, ""), def, RegistryFilePath(),
                            "HKEY_CURRENT_USER\\" + std::string(kInternationalKey), key);
}

}  // namespace platform::win
