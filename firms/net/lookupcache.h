#pragma once

#include <optional>
#include <string_view>

// Same-day answers of the public lookups, kept in the main database for all
// firms: table VIES (VATN: country code and number, valid) for VIES and table
// ppuslugi (NIP: ten digits, status 1 to 3) for the VAT status. An answer is
// taken from them only on the day it was given. The caches only save asking
// again: when the main database is not open, or a table cannot be read or
// written (another workstation holding it), the service is simply asked.

// Today's VIES verdict of the number, if one was stored.
std::optional<bool> ReadViesAnswer(std::string_view vatNumber);
void StoreViesAnswer(std::string_view vatNumber, bool valid);

// Today's VAT status (1 not registered, 2 active, 3 exempt) of the NIP digits.
std::optional<int> ReadVatStatusAnswer(std::string_view nipDigits);
void StoreVatStatusAnswer(std::string_view nipDigits, int status);
