#pragma once

#include <functional>

// The short warning sound of a refused key (the system's default beep). Tests
// count the beeps through the handler; an empty handler restores the sound.
// Returns the previous handler.
void MessageBeep();
using BeepHandler = std::function<void()>;
BeepHandler SetBeepHandler(BeepHandler handler);
