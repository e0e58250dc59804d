#include "base/ui/dialogs/help.h"

#include <utility>

namespace {
HelpHandler& Handler() {
  static HelpHandler handler;
  return handler;
}
}  // namespace

HelpHandler SetHelpHandler(HelpHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

void ShowHelpContext(unsigned contextId) {
  if (Handler() && contextId != 0) Handler()(contextId);
}
