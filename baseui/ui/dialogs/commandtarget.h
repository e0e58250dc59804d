#pragma once

class QWidget;

// A window that carries out command ids (menu items, command-bar entries, own
// buttons with drop-down menus): the dialog and sheet bases.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual void OnCommand(int id) = 0;
};

// Sends the command to the nearest command target at or above the widget;
// false when there is none.
bool DispatchCommand(QWidget* from, int id);
