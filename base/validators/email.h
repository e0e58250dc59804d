#pragma once

#include <string>
#include <string_view>

#include "base/validators/errorrange.h"

// Checks an e-mail address: the reason (empty when valid) and the character or
// part to select.
std::string ValidateEmailAddress(std::string_view address, ErrorRange* errorRange = nullptr);
