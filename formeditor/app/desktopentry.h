#pragma once

#include <string>

// The ".frm" file type on the desktop: a desktop entry that opens form files
// with the program (applications/dravel.desktop) and a MIME type with the
// glob "*.frm" (mime/packages/kalder-formularz.xml), both in the user's XDG data
// folder (the common documents folder). Files already there are left as they
// are; true when both are in place.
bool RegisterFormFileType(const std::string& programPath);

inline constexpr const char* kFormMimeType = "application/x-kalder-formularz";
