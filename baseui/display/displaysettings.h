#pragma once

#include "base/palette/colorref.h"

// Process-wide display settings shared by every dialog, sheet and own control:
// the dialog font index, the command-bar mode and the colour scheme. The shell
// sets them at start-up from the registry store and again after the login from
// the user's settings.ini; the program settings change them later, and only
// windows opened afterwards see the change.

// Dialog font index 0..3 (negative stores 0, above 3 stores 3).
void SetDialogFontIndex(int index);
int GetDialogFontIndex();

// Point size of the dialog font: 8, 10, 12, 14 for 0..3 (any higher index 14) and
// 7 for the emergency index -1 (any negative index).
int DialogFontPoints(int index);

// Command-bar modes: buttons in a strip at the dialog's top edge, or a menu bar
// without or with pictures.
enum CommandBarMode { kCaptionButtons = 0, kMenuBarPlain = 1, kMenuBarPictures = 2 };
// true gives the caption buttons; false the menu bar with pictures.
void SetCommandBarMode(bool captionButtons);
int GetCommandBarMode();
bool UseCaptionButtons();

// Colour schemes 0 and 1 are light (the dialogs treat them alike), 2 is dark.
void SetColorScheme(int scheme);  // clamped to 0..2
int GetColorScheme();
bool IsDarkScheme();

// The colour that marks a field whose value differs from the expected one:
// RGB(128,0,0) in the dark scheme, RGB(255,0,0) otherwise (so its red level is
// 128 or 255).
COLORREF GetSchemeShade();

// The switch of the accelerated drawing of own buttons (registry "Direct2D").
// Drawing looks the same either way; the switch is kept for the settings menu.
void SetDirect2DDrawing(bool on);
bool GetDirect2DDrawing();

// Start-up: registry key "Settings" ("DlgFont", "CaptBtns", "DarkMode",
// "Direct2D"); values above 2 for the scheme are stored back as 2.
void LoadDisplaySettingsFromRegistry();
// After the login: the user's settings.ini, section "Settings" ("Dlg Font",
// "CaptBtns", "DarkMode").
void LoadDisplaySettingsFromUserIni();

// Tells the user once per dialog id (registry value "XGA<id>" under the subkey
// "Msg") that the window, needing the size given, does not fit the screen and is
// shown reduced; returns the value read (0 when the warning was shown now).
int ScreenFitWarning(unsigned dialogId, int screenWidth, int screenHeight, int neededWidth,
                     int neededHeight);
