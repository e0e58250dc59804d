#pragma once

// The program's own version and names.
inline constexpr int kVersionMajor = 25;
inline constexpr int kVersionMinor = 6;
inline constexpr int kVersionRevision = 14;
inline constexpr const char* kVersionText = "25.6.14";
inline constexpr const char* kApplicationId = "Kalder.25.6.14";
// The caption of every message box and the title of the main window.
inline constexpr const char* kApplicationName = "Kalder VX";
