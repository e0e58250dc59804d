#include "base/app/desktop.h"

#include <utility>

namespace {

ClipboardHandler& ClipboardSlot() {
  static ClipboardHandler handler;
  return handler;
}

WaitCursorHandler& WaitCursorSlot() {
  static WaitCursorHandler handler;
  return handler;
}

}  // namespace

ClipboardHandler SetClipboardHandler(ClipboardHandler handler) {
  return std::exchange(ClipboardSlot(), std::move(handler));
}

void SendTextToClipboard(const std::string& text) {
  if (ClipboardSlot()) ClipboardSlot()(text);
}

WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler) {
  return std::exchange(WaitCursorSlot(), std::move(handler));
}

WaitCursorScope::WaitCursorScope() {
  if (WaitCursorSlot()) WaitCursorSlot()(true);
}

WaitCursorScope::~WaitCursorScope() {
  if (WaitCursorSlot()) WaitCursorSlot()(false);
}
