#include "base/app/desktop.h"

#include <utility>

namespace {

ClipboardHandler& Clipboard() {
  static ClipboardHandler handler;
  return handler;
}

WaitCursorHandler& WaitCursor() {
  static WaitCursorHandler handler;
  return handler;
}

}  // namespace

ClipboardHandler SetClipboardHandler(ClipboardHandler handler) {
  return std::exchange(Clipboard(), std::move(handler));
}

void CopyTextToClipboard(const std::string& text) {
  if (Clipboard()) Clipboard()(text);
}

WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler) {
  return std::exchange(WaitCursor(), std::move(handler));
}

WaitCursorScope::WaitCursorScope() {
  if (WaitCursor()) WaitCursor()(true);
}

WaitCursorScope::~WaitCursorScope() {
  if (WaitCursor()) WaitCursor()(false);
}
