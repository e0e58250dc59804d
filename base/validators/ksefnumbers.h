#pragma once

#include <string>
#include <string_view>

#include "base/dates/packeddate.h"

// Numbers of the national e-invoice system. The reason is empty when the number
// is valid.

// The number of an invoice: NIP-YYYYMMDD-XXXXXXXXXXXX-CC (35 characters) or
// NIP-YYYYMMDD-XXXXXX-XXXXXX-CC (36). issueDate (may be null) receives the date
// once the date part is found valid.
std::string ValidateKsefNumber(std::string_view text, PackedDate* issueDate = nullptr);

// The reference number of a session or sending:
// YYYYMMDD-SE-XXXXXXXXXX-XXXXXXXXXX-CC (36 characters).
std::string ValidateKsefReferenceNumber(std::string_view text);

// Exactly 64 characters '0'-'9' and 'A'-'F'.
bool IsHex64(std::string_view text);
