#pragma once

#include <QStringList>

class QLineEdit;
class QMenu;
class QMenuBar;
class QWidget;

namespace kalder::testing {

// What is wrong with the keyboard accelerators of a window, one line each:
// a label whose Alt+letter leads to no control that takes the focus, and two
// accelerators with the same letter that are in force together (on one page
// of a sheet or wizard, or one of them outside the pages). Controls hidden
// from the user count only on the page they belong to; empty when all is well.
QStringList ShortcutProblems(QWidget* window);

// What is wrong with the accelerators of a menu and its submenus, one line
// each, under the path of titles given: two visible items of one menu with
// the same letter (the letter then only moves between them, Enter needed).
// A menu bar's titles count as one menu, their pull-downs each as theirs.
QStringList MenuProblems(const QMenu* menu, const QString& path);
QStringList MenuBarProblems(const QMenuBar* bar, const QString& path);

// What a window does not show whole: a date field too narrow for the widest
// date in the short form, a number box narrower than its form number and
// value side by side. One line each, empty when all is well.
QStringList FitProblems(QWidget* window);

// What a window's messages could not tell apart: a date field that no label
// or name of its own names beside another date field in force with it, and
// two such fields that bear the same name ("Niepoprawna data w polu ..."
// would not say which). One line each, empty when all is well.
QStringList NamingProblems(QWidget* window);

// True when the line edit, as it is laid out, shows the text whole without
// scrolling it (its margins and caret counted).
bool ShowsWhole(const QLineEdit* edit, const QString& text);

}  // namespace kalder::testing
