#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"

namespace {

// A DWORD of the registry read as the signed number the settings store.
int DisplayRegistryInt(std::string_view subkey, std::string_view name, int def) {
  return static_cast<std::int32_t>(GetRegistryDword(subkey, name, static_cast<std::uint32_t>(def)));
}

}  // namespace

void LoadDisplaySettingsFromRegistry() {
  SetDialogFontIndex(DisplayRegistryInt("Settings", "DlgFont", 0));
  SetCommandBarMode(DisplayRegistryInt("Settings", "CaptBtns", 1) != 0);
  const int scheme = DisplayRegistryInt("Settings", "DarkMode", 0);
  if (scheme > 2) SetRegistryDword("Settings", "DarkMode", 2);
  SetColorScheme(scheme);
  SetDirect2DDrawing(DisplayRegistryInt("Settings", "Direct2D", 1) != 0);
}

void LoadDisplaySettingsFromUserIni() {
  if (GetUserSettingsPath().empty()) return;
  SetDialogFontIndex(GetUserIniInt("Settings", "Dlg Font", 0));
  SetCommandBarMode(GetUserIniInt("Settings", "CaptBtns", 1) != 0);
  SetColorScheme(GetUserIniInt("Settings", "DarkMode", 0));
}

int ScreenFitWarning(unsigned dialogId, int screenWidth, int screenHeight, int neededWidth,
                     int neededHeight) {
  const std::string name = "XGA" + std::to_string(dialogId);
  const int shown = DisplayRegistryInt("Msg", name, 0);
  if (shown == 0) {
    // The resolution the window needs: its height, its width, or both.
    const bool tall = neededHeight > screenHeight;
    const bool wide = neededWidth > screenWidth;
    char needs[64];
    if (tall && wide)
      std::snprintf(needs, sizeof needs, "%d x %d pikseli", neededWidth, neededHeight);
    else if (wide)
      std::snprintf(needs, sizeof needs, "%d pikseli w poziomie", neededWidth);
    else
      std::snprintf(needs, sizeof needs, "%d pikseli w pionie", std::max(neededHeight, 0));
    char text[512];
    std::snprintf(text, sizeof text,
                  "Okno, które chcesz otworzyć, nie mieści się na ekranie, bo ma on za małą "
                  "rozdzielczość - %d x %d pikseli. Zalecamy zmianę monitora na taki, który ma "
                  "rozdzielczość przynajmniej %s. Bez tego okno można będzie oglądać tylko w "
                  "pomniejszeniu.",
                  screenWidth, screenHeight, needs);
    MsgBox(text, MB_ICONEXCLAMATION, 0);
    SetRegistryDword("Msg", name, 1);
  }
  return shown;
}
