#pragma once

#include <functional>

// Help for a context id (a dialog's template id, a message's help id). The
// shell installs the handler that opens the help file; without one nothing
// happens.
using HelpHandler = std::function<void(unsigned contextId)>;
HelpHandler SetHelpHandler(HelpHandler handler);
void ShowHelpContext(unsigned contextId);
