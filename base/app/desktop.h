#pragma once

#include <functional>
#include <string>

// What core code asks of the desktop besides message boxes: putting text on
// the clipboard and showing the wait cursor during a blocking call. The UI
// library installs the handlers at start-up; headless, both do nothing.

// Core code puts text on the clipboard through SendTextToClipboard; the UI
// installs its CopyTextToClipboard as the handler.
using ClipboardHandler = std::function<void(const std::string& text)>;
ClipboardHandler SetClipboardHandler(ClipboardHandler handler);
void SendTextToClipboard(const std::string& text);

// Called with true when a wait starts and false when it ends.
using WaitCursorHandler = std::function<void(bool waiting)>;
WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler);

// Shows the wait cursor for its scope.
class WaitCursorScope {
 public:
  WaitCursorScope();
  ~WaitCursorScope();
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
