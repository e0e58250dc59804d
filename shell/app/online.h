#pragma once

#include <functional>

// Whether the machine is online, as start-up and the update check ask it.
// Tests replace the question; an empty one restores the system's answer.
using OnlineQuery = std::function<bool()>;
OnlineQuery SetOnlineQuery(OnlineQuery query);
bool IsMachineOnline();
