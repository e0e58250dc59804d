/*
 * Walks up the parent widgets from the sender and stops at the first CommandTarget.
 */
#include "baseui/ui/dialogs/commandtarget.h"

#include <QWidget>

bool DispatchCommand(QWidget* from, int id) {
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (auto* target = dynamic_cast<CommandTarget*>(w)) {
      target->OnCommand(id);
      return true;
    }
  }
  return false;
}
