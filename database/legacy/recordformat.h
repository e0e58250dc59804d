#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/legacy/recordmanager.h"

// The bytes of a record file and their checks (layout: database/README.md).
namespace recordformat {

inline constexpr char kMagic[4] = {'K', 'R', 'E', 'C'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr int kMaxSegments = 24;
// A larger file is no file of ours.
inline constexpr std::uint64_t kMaxFileSize = 64u << 20;

// A file held in memory: its definition and its records in stored order.
struct Image {
  std::uint8_t definition0 = 0;
  std::uint8_t definition1 = 0;
  std::vector<std::array<std::uint8_t, KeySegment::kSize>> rawSegments;  // as created
  std::vector<KeySegment> segments;
  int keyCount = 0;
  std::vector<std::string> records;

  // The smallest record length the keys fit in.
  int KeySpan() const;
  // The bytes of record r's key k (from 1) that order as the key does.
  std::string SortKey(const std::string& record, int key) const;
  // The same of a key value as a caller gives it (segments in record
  // layout); false when its length is no whole number of the key's segments.
  [[nodiscard]] bool SortKeyOfValue(std::string_view value, int key, std::string& out) const;
  bool AllowsDuplicates(int key) const;
};

// Checks a definition of count segments; its status (kRecOk when sound), the
// image (empty) filled when sound.
[[nodiscard]] std::int32_t DefineImage(const std::uint8_t* segments, int count, std::uint8_t definition0,
                         std::uint8_t definition1, Image& image);

// The bytes of a whole file.
std::string Serialize(const Image& image);
// Reads the bytes of a file: kRecNotRecordFile when they are not of our
// format, kRecDamaged when they are cut, garbled or oversized.
[[nodiscard]] std::int32_t Parse(std::string_view bytes, Image& image);

}  // namespace recordformat
