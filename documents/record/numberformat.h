#pragma once

#include <cstdint>
#include <string>

// The document-number format of a firm (the separators before the sequence
// number of its numbers); "Brak danych firmy" and the empty text when the
// firm cannot be loaded.
std::string GetFirmNumberFormat(std::int32_t firmId);
