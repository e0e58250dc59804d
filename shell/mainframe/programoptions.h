#pragma once

#include <functional>

// The option commands of the "Ustawienia" sub-menu: the value each switches,
// its mark, and the rules that tie options together. The values live in the
// program settings (saved at exit), in section "PDF" of the user's
// settings.ini (saved at once) and in the display switches.

struct OptionState {
  bool checked = false;
  bool radio = false;  // a radio mark within a group instead of a check mark
  bool enabled = true;
};

// What the window must do after an option changed.
enum OptionEffect : unsigned {
  kOptionNoEffect = 0,
  kOptionRepaintChildren = 1,  // every list window repaints (colour marks, list font)
  kOptionSchemeCrossed = 2,    // between light and dark: everything repaints
  kOptionDialogFont = 4,       // the dialog font is made again and the windows told
  kOptionToolbar = 8,          // show or hide the toolbar by the setting
  kOptionStatusBar = 16,       // show or hide the status bar by the setting
  kOptionSchemeChrome = 32,    // the scheme changed: menus, toolbar and status bar follow
};

// Whether the command is one of the option commands handled here.
bool IsOptionCommand(int command);

// The mark and enabling of an option command.
OptionState GetOptionState(int command);

// Answers whether an open declaration register window refuses the test
// gateway switch (the window activates itself when it does).
using RegisterOpenQuery = std::function<bool()>;

// Switches the option (asking where the option asks) and returns the effects
// the window must carry out (OptionEffect bits).
unsigned ExecuteOptionCommand(int command, const RegisterOpenQuery& registerOpen = {});
