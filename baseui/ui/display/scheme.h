#pragma once

#include <QBrush>
#include <QColor>
#include <QPalette>

#include "base/palette/colorref.h"

class QWidget;

// Colours of the light and dark schemes shared by every own window.
namespace scheme {
inline const QColor kDarkEditBk(32, 32, 32);         // edits and lists, dark
inline const QColor kDarkStaticText(227, 227, 227);  // static text, dark
inline const QColor kLineGrey(80, 80, 80);           // lines and frames, dark
inline const QColor kDarkButtonFace(48, 48, 36);     // own push buttons, dark
inline const QColor kDefaultBorder(50, 130, 246);    // default push button, dark
inline const QColor kHighlight(0, 120, 215);         // selection and focus
inline const QColor kArrowDark(97, 97, 73);          // combo arrows, dark
}  // namespace scheme

QColor ToQColor(COLORREF c);
COLORREF ToColorRef(const QColor& c);
// Adds n to each channel, stopping at 255.
QColor Lighten(const QColor& c, int n);
// A pure red of any strength marks a wrong value.
bool IsMarkColor(const QColor& c);

// The palette of a scheme: the light one is the style's own, the dark one the
// designed black dialog, dark grey edits and light grey text.
QPalette SchemePalette(int scheme);
// Gives the widget (and its children) the palette of the current scheme.
void ApplySchemePalette(QWidget* widget);

// The dialog background in the dark scheme (black).
QBrush GetDarkDialogBrush();
// Edit and list backgrounds: dark grey in the dark scheme, white otherwise.
QBrush GetDialogBkBrush();
// The brush of GetSchemeShade: the mark colour of the current scheme.
QBrush GetCtlBkBrush();

// Marks a field whose value differs from the expected one (white text on the
// scheme's mark colour) or takes the mark away.
void SetMarked(QWidget* widget, bool marked);
bool IsMarked(const QWidget* widget);
