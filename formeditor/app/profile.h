#pragma once

#include <string>
#include <string_view>
#include <vector>

// The form editor's own settings: the profile of the registry store under
// HKEY_CURRENT_USER "Software\Orvik Development\Edytor formularzy", one subkey
// per section ("Main Window", "Output", "Recent File List").
inline constexpr std::string_view kEditorProfileKey = "Software\\Orvik Development\\Edytor formularzy";
inline constexpr int kRecentFileCount = 7;

int GetEditorProfileInt(std::string_view section, std::string_view key, int def);
bool WriteEditorProfileInt(std::string_view section, std::string_view key, int value);

// "Output" MaxErrors: how many reading errors the messages window lists (20).
int GetMaxErrors();

// The recent forms, newest first, at most kRecentFileCount.
std::vector<std::string> LoadRecentFiles();
void SaveRecentFiles(const std::vector<std::string>& files);
// Puts the path first (once) and keeps the list's length.
void AddRecentFile(std::vector<std::string>& files, const std::string& path);
