#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The three zero-ended texts of the legacy column x of table VAT7, each read
// within what is left of the field (a text without its zero ends with the
// field); texts past the field's end stay as they were.
void SplitLegacyTexts(const std::vector<std::uint8_t>& bytes, std::string out[3]);
