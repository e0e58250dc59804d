#include "base/settings/windowplacement.h"

#include <cstdio>
#include <map>
#include <utility>

#include "base/app/appcontext.h"
#include "base/settings/settingsreport.h"
#include "platform/win/profile.h"

namespace {

ScreenSizeSource& SizeSource() {
  static ScreenSizeSource source;
  return source;
}

std::string& PlacementSection() {
  static std::string section;
  return section;
}

// The texts this run loaded or saved, by file, section and key.
std::map<std::string, std::string>& KnownPlacements() {
  static std::map<std::string, std::string> known;
  return known;
}

std::string PlacementId(const std::string& section, std::string_view key) {
  return GetUserSettingsPath() + '\n' + section + '\n' + std::string(key);
}

std::string PlacementText(const WindowPlacement& p) {
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.minX,
                p.minY, p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
  return text;
}

}  // namespace

ScreenSizeSource SetScreenSizeSource(ScreenSizeSource source) {
  return std::exchange(SizeSource(), std::move(source));
}

const std::string& InitWindowPlacementSection() {
  const ScreenSize size = SizeSource() ? SizeSource()() : ScreenSize{};
  PlacementSection() =
      "Window Placement " + std::to_string(size.width) + "x" + std::to_string(size.height);
  return PlacementSection();
}

bool LoadWindowPlacement(WindowPlacement& placement, std::string_view key) {
  const std::string& section = InitWindowPlacementSection();
  const std::string text =
      platform::win::GetPrivateProfileString(section, key, "", GetUserSettingsPath());
  KnownPlacements()[PlacementId(section, key)] = text;
  WindowPlacement p;
  if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &p.flags, &p.showCmd, &p.minX,
                  &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom) != 10)
    return false;
  placement = p;
  return true;
}

bool SaveWindowPlacement(const WindowPlacement& p, std::string_view key) {
  const std::string section = InitWindowPlacementSection();
  const std::string text = PlacementText(p);
  const bool ok = CheckSettingsWrite(
      platform::win::WritePrivateProfileString(section.c_str(), std::string(key).c_str(),
                                               text.c_str(), GetUserSettingsPath()),
      GetUserSettingsPath());
  if (ok) KnownPlacements()[PlacementId(section, key)] = text;
  return ok;
}

bool SaveWindowPlacementChange(const WindowPlacement& p, std::string_view key) {
  const std::string section = InitWindowPlacementSection();
  const auto known = KnownPlacements().find(PlacementId(section, key));
  if (known != KnownPlacements().end() && known->second == PlacementText(p)) return true;
  return SaveWindowPlacement(p, key);
}

bool ClearWindowPlacements() {
  const std::string section = InitWindowPlacementSection();
  return CheckSettingsWrite(platform::win::WritePrivateProfileString(
                                section.c_str(), nullptr, nullptr, GetUserSettingsPath()),
                            GetUserSettingsPath());
}

std::string ReadActivePlacement() {
  const std::string& section = InitWindowPlacementSection();
  return platform::win::GetPrivateProfileString(section, "Active", "", GetUserSettingsPath());
}

bool WriteActivePlacement(std::string_view text) {
  const std::string section = InitWindowPlacementSection();
  return CheckSettingsWrite(
      platform::win::WritePrivateProfileString(section.c_str(), "Active", std::string(text).c_str(),
                                               GetUserSettingsPath()),
      GetUserSettingsPath());
}
