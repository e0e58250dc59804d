/*
 * Sounds the system beep, or runs the handler instead while one is set; the slot starts empty, so
 * sound is the default.
 */
#include "baseui/ui/controls/beep.h"

#include <QApplication>
#include <utility>

namespace {
BeepHandler& BeepOverride() {
  static BeepHandler handler;
  return handler;
}
}  // namespace

void MessageBeep() {
  if (BeepOverride()) {
    BeepOverride()();
    return;
  }
  QApplication::beep();
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  return std::exchange(BeepOverride(), std::move(handler));
}
