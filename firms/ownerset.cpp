/*
 * Loads and saves a list of owner IDs as a bare run of 4-byte entries, both ways through the same
 * pair of block field helpers, so that a saved list reads back in its order.
 */
#include "firms/ownerset.h"

#include <string>

#include "base/settings/profiles.h"
#include "firms/blockfields.h"
#include "firms/firmfiles.h"

OwnerSetStatus LoadOwnerSet(std::vector<std::int32_t>& ownerIds) {
  ownerIds.clear();
  const std::string path = BuildUserFilePath("pset", false);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Missing) return OwnerSetStatus::Missing;
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
    return OwnerSetStatus::Failed;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  // The bound keeps the last read inside the buffer: 10 bytes give the entries at 0 and 4, and the
  // 2 left over are dropped.
  for (std::size_t i = 0; i + 4 <= read.bytes.size(); i += 4) {
    const std::int32_t id = GetBlockValue<std::int32_t>(p, i);
    if (id != 0) ownerIds.push_back(id);
  }
  return OwnerSetStatus::Read;
}

bool SaveOwnerSet(const std::vector<std::int32_t>& ownerIds) {
  std::string bytes(ownerIds.size() * 4, '\0');
  for (std::size_t i = 0; i < ownerIds.size(); ++i)
    SetBlockValue(reinterpret_cast<std::uint8_t*>(bytes.data()), i * 4, ownerIds[i]);
  return WriteWholeFile(BuildUserFilePath("pset", true), bytes);
}
