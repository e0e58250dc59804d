#pragma once

#include <functional>

// Typing or changing stored exchange rates by hand needs the right "Edycja
// kursów walut" (class 1, option 7) while logins are in force. The shell's
// rights check is installed here; the check shows its own refusal. Without
// one installed every user may.
using RateEditRight = std::function<bool()>;
RateEditRight SetRateEditRight(RateEditRight check);
bool MayEditRates();
