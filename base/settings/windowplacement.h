#pragma once

#include <functional>
#include <string>
#include <string_view>

// The fields of a window's placement as kept per window in the current user's
// settings.ini, section "Window Placement <width>x<height>" of the screen size.
struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCmd = 0;  // 1 normal, 2 minimised, 3 maximised
  int minX = 0;
  int minY = 0;
  int maxX = 0;
  int maxY = 0;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// Where the current screen size comes from: the UI installs the primary
// screen's size at start-up; without one the size reads as 0x0. Returns the
// previous source.
using ScreenSizeSource = std::function<ScreenSize()>;
ScreenSizeSource SetScreenSizeSource(ScreenSizeSource source);

// Sets and returns the section name for the current screen size; called before
// every load and save.
const std::string& InitWindowPlacementSection();

// The ten numbers "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" of the key; true only when all
// ten were read (the placement is left unchanged otherwise).
bool LoadWindowPlacement(WindowPlacement& placement, std::string_view key);
bool SaveWindowPlacement(const WindowPlacement& placement, std::string_view key);
// Writes the key only when the placement differs from what this run loaded
// or saved under it: another program sharing the file keeps its own, and the
// section is never cleared and written anew. True when written or unchanged.
bool SaveWindowPlacementChange(const WindowPlacement& placement, std::string_view key);

// Deletes the section of the current screen size.
bool ClearWindowPlacements();

// The key "Active" of the same section (default empty).
std::string ReadActivePlacement();
bool WriteActivePlacement(std::string_view text);
