#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::zip::testing {

// One entry of an archive made for a test, however wrong: the name as bytes,
// the data, and what the directory is to declare about them.
struct CraftedEntry {
  std::string name;
  std::string data;
  int method = 8;  // 0 stored, 8 deflated
  // Declared size and CRC; by default those of the data.
  std::int64_t declaredSize = -1;
  std::int64_t declaredCrc = -1;
  std::uint16_t versionMadeBy = 0;
  std::uint32_t externalAttributes = 0x20;
  std::uint32_t dosDateTime = 0;
};

// Writes the archive (replacing path) with the entries in order and the
// comment; false on a write failure.
bool WriteCraftedZip(const std::string& path, const std::vector<CraftedEntry>& entries,
                     const std::string& comment = {});

// A symbolic link as an archive made on Unix stores one: its target as data.
CraftedEntry SymbolicLinkEntry(const std::string& name, const std::string& target);

// The offset of the first byte of the named entry's data in the archive
// file (after its local header), -1 when not found.
long DataOffsetOf(const std::string& path, const std::string& name);

}  // namespace platform::zip::testing
