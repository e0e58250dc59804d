/*
 * Keeps PIT-5 and PIT-5L records in one file per owner and year, with the months as fixed-size
 * blocks in order. Two templates do the work for both forms, taking the record size from the array
 * type; the public functions add only the path.
 */
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"

#include <cstdio>

#include "database/pool/dbhelpers.h"
#include "platform/win/folders.h"

namespace {

std::string OwnerFile(std::int32_t ownerId, const char* pattern, int year) {
  char name[16];
  // The double remainder keeps the two digits in 0 to 99 even for a negative year: 2005 gives 05
  // and -1 gives 99.
  std::snprintf(name, sizeof name, pattern, ((year % 100) + 100) % 100);
  return platform::win::JoinPath(GetOwnerFolder(ownerId), name);
}

template <class Year>
bool ReadYear(const std::string& path, Year& records) {
  constexpr std::size_t size = sizeof(typename Year::value_type);
  std::string content;
  const int read = ReadAdvanceFile(path, records.size() * size, content);
  if (read < 0) return false;
  // Any other non-negative result leaves the caller's records untouched and still counts as
  // success.
  if (read == 1)
    for (std::size_t m = 0; m < records.size(); ++m)
      records[m].FromBytes(std::string_view(content).substr(m * size, size));
  return true;
}

template <class Year>
bool WriteMonth(const std::string& path, int month, const Year& records) {
  constexpr std::size_t size = sizeof(typename Year::value_type);
  std::string content;
  for (const auto& r : records) content += r.Bytes();
  // March with 384-byte records is the block of 384 bytes at offset 768. The month must be 1 to
  // 12, as 0 would wrap the unsigned offset.
  return WriteAdvanceFilePart(path, content, static_cast<std::size_t>(month - 1) * size, size);
}

}  // namespace

std::string GetPit5FilePath(std::int32_t ownerId, int year) {
  return OwnerFile(ownerId, "PIT5_%02dC", year);
}

bool ReadPit5File(std::int32_t ownerId, int year, Pit5Year& records) {
  return ReadYear(GetPit5FilePath(ownerId, year), records);
}

bool WritePit5Month(std::int32_t ownerId, int year, int month, const Pit5Year& records) {
  return WriteMonth(GetPit5FilePath(ownerId, year), month, records);
}

std::string GetPit5LFilePath(std::int32_t ownerId, int year) {
  return OwnerFile(ownerId, "PIT5L%02d", year);
}

bool ReadPit5LFile(std::int32_t ownerId, int year, Pit5LYear& records) {
  return ReadYear(GetPit5LFilePath(ownerId, year), records);
}

bool WritePit5LMonth(std::int32_t ownerId, int year, int month, const Pit5LYear& records) {
  return WriteMonth(GetPit5LFilePath(ownerId, year), month, records);
}
