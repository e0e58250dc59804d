#pragma once

#include <string>

// The desktop's calculator, started when the user double-clicks a numeric
// field. Desktops ship different ones; the first found on PATH is used.
// The calculator programs looked for, in order.
const char* const* DesktopCalculatorNames();
// The full path of the first calculator on PATH, empty when none is installed.
std::string FindDesktopCalculator();
// Starts it through the shell; false (and nothing happens) when none is
// installed or it cannot be started.
bool StartDesktopCalculator();
