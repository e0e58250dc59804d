#pragma once

class QMenuBar;

// Registers menu 128 (the main menu with the program's whole vocabulary) as a
// menu resource; AddCommonSubmenus and the main frame load it from there.
void RegisterMainMenuResource();

// Gives a window's menu bar the three common pull-downs of menu 128 fitted to
// this run: "&System" first, the window's own pull-downs, then "O&kno" and
// "&Pomoc". Commands of switched-off modules, options that do not apply here
// and commands the program never offers are left out. True on success.
bool AddCommonSubmenus(QMenuBar* target);
