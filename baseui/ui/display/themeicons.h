#pragma once

#include <QIcon>
#include <QString>

// Icons of the desktop's icon theme, found by their freedesktop names
// ("document-print", "edit-find", ...). A theme without the icon falls back
// to Adwaita when installed, then to the program's own picture of that name,
// so a toolbar never shows an empty button. Disabled buttons get the style's
// greyed form of the icon.
QIcon ThemeIcon(const QString& name);

// The program's own picture of a freedesktop name (a document with a plus
// for "document-new", a printer for "document-print", ...); a null icon for
// names it does not draw.
QIcon BundledIcon(const QString& name);

// Makes Adwaita the theme Qt falls back to where the desktop's theme (or the
// lack of one, as under a plain X session) has no icon of a name, and lets Qt
// look in the system's icon folders. Once.
void InstallIconThemeFallback();
