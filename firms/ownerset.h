#pragma once

#include <cstdint>
#include <vector>

// The set of owners the current user's owner list shows, the file
// USER/<user ID>/pset of the database folder: signed 32-bit little-endian
// owner IDs in list order, no header (as the firm list keeps BSET).

enum class OwnerSetStatus { Read, Missing, Failed };

// Reads the IDs (0s skipped, trailing bytes of a short last entry ignored).
// Missing when the user has no set (the list shows every owner); other file
// errors are shown and give Failed.
OwnerSetStatus LoadOwnerSet(std::vector<std::int32_t>& ownerIds);

// Writes the set whole; a file error is shown and gives false.
bool SaveOwnerSet(const std::vector<std::int32_t>& ownerIds);
