#include "baseui/ui/dialogs/help.h"

#include <utility>

namespace {
HelpHandler& HelpHandlerSlot() {
  static HelpHandler handler;
  return handler;
}
}  // namespace

HelpHandler SetHelpHandler(HelpHandler handler) {
  return std::exchange(HelpHandlerSlot(), std::move(handler));
}

void ShowHelpContext(unsigned contextId) {
  if (HelpHandlerSlot() && contextId != 0) HelpHandlerSlot()(contextId);
}
