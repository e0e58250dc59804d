#pragma once

#include <string>
#include <string_view>

namespace platform::win {

// The regional settings of the user: HKEY_CURRENT_USER\Control Panel\International
// of the registry store. Values never stored there read as the Polish defaults:
//   iLZero "1", sDecimal ",", sGrouping "3;0", sThousand U+00A0 (no-break space),
//   sDate ".", iDate "1", sShortDate "dd.MM.yyyy".
inline constexpr std::string_view kInternationalKey = "Control Panel\\International";

// The Polish default of a regional value, or the empty text when it has none.
std::string_view RegionalDefault(std::string_view name);

// The [intl] section of the Windows profile (win.ini) reads the same key, as it
// does on Windows itself; other sections of win.ini read as missing.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view def);
int GetProfileInt(std::string_view section, std::string_view key, int def);

}  // namespace platform::win
