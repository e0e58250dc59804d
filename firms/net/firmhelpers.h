#pragma once

#include <string>
#include <string_view>

#include "platform/net/http.h"

// Services of the firms core that the lookups use.

// "Błąd HTTP nr <code>/<step>:" and the failure's text, in a message box.
void ShowHttpStepError(int step, const platform::net::HttpResponse& failure);

// The one-line address builders: empty parts are left out with their separators.
std::string JoinPrefixedValue(std::string_view prefix, std::string_view value);
std::string FormatStreetLine(std::string_view street, std::string_view house, std::string_view flat);
std::string JoinCommaSeparated(std::string_view first, std::string_view second);
// Two digits, a dash and three digits.
std::string FormatPostalCode(std::string_view text);
