#include <cstdio>
#include <string>

#include "base/app/appcontext.h"
#include "base/display/displaysettings.h"
#include "base/msgbox/msgbox.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"

namespace {

// The program's registry key and its subkeys.
std::string DisplayRegistryKey(const char* subkey) {
  return std::string("Software\\Kalder\\") + subkey;
}

long ReadRegistryDword(const char* subkey, const std::string& name, long def) {
  const auto value = platform::win::RegQueryValue(platform::win::RegRoot::CurrentUser,
                                                  DisplayRegistryKey(subkey), name);
  if (!value || value->type != platform::win::RegType::Dword) return def;
  return static_cast<long>(static_cast<std::int32_t>(value->dword));
}

void WriteRegistryDword(const char* subkey, const std::string& name, long v) {
  platform::win::RegSetValue(platform::win::RegRoot::CurrentUser, DisplayRegistryKey(subkey),
                             name, platform::win::RegValue::Dword(static_cast<std::uint32_t>(v)));
}

}  // namespace

void LoadDisplaySettingsFromRegistry() {
  SetDialogFontIndex(static_cast<int>(ReadRegistryDword("Settings", "DlgFont", 0)));
  SetCommandBarMode(ReadRegistryDword("Settings", "CaptBtns", 1) != 0);
  const long scheme = ReadRegistryDword("Settings", "DarkMode", 0);
  if (scheme > 2) WriteRegistryDword("Settings", "DarkMode", 2);
  SetColorScheme(static_cast<int>(scheme));
  SetDirect2DDrawing(ReadRegistryDword("Settings", "Direct2D", 1) != 0);
}

void LoadDisplaySettingsFromUserIni() {
  const std::string& file = GetUserSettingsPath();
  if (file.empty()) return;
  SetDialogFontIndex(platform::win::GetPrivateProfileInt("Settings", "Dlg Font", 0, file));
  SetCommandBarMode(platform::win::GetPrivateProfileInt("Settings", "CaptBtns", 1, file) != 0);
  SetColorScheme(platform::win::GetPrivateProfileInt("Settings", "DarkMode", 0, file));
}

int ScreenFitWarning(unsigned dialogId, int screenWidth, int screenHeight, bool scrolled) {
  const std::string name = "XGA" + std::to_string(dialogId);
  const int shown = static_cast<int>(ReadRegistryDword("Msg", name, 0));
  if (shown == 0) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Okno, które chcesz otworzyć, nie mieści się na ekranie, bo ma on za małą "
                  "rozdzielczość - %d x %d pikseli. Zalecamy zmianę monitora na taki, który ma "
                  "rozdzielczość przynajmniej 900 pikseli w pionie. Bez tego okno %s.",
                  screenWidth, screenHeight,
                  scrolled ? "trzeba będzie przewijać w pionie"
                           : "można będzie oglądać tylko w pomniejszeniu");
    MsgBox(text, MB_ICONEXCLAMATION, 0);
    WriteRegistryDword("Msg", name, 1);
  }
  return shown;
}
