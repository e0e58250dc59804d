#pragma once

#include <string>

namespace platform::win {

// Whether the desktop has a program registered for a document, as the
// freedesktop rules find one: the type's defaults and added associations in
// the mimeapps.list files, the defaults.list and mimeinfo.cache of the
// applications folders, or an application whose desktop file names the type.
// Only the kinds of file the program hands to the desktop are known by their
// extension (PDF, text, RTF, HTML, XML, spreadsheets); for any other file the
// answer is true, so the desktop's opener decides.
bool DesktopHasApplicationFor(const std::string& path);

}  // namespace platform::win
