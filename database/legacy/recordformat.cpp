#include "database/legacy/recordformat.h"

#include <algorithm>
#include <cstring>

#include "base/hash/crc32.h"

namespace recordformat {

namespace {

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

bool IsIntegerWidth(int length) { return length == 1 || length == 2 || length == 4 || length == 8; }

// The ordering bytes of one segment's raw bytes.
void AppendSortBytes(const KeySegment& s, const unsigned char* raw, std::string& out) {
  const std::size_t from = out.size();
  switch (s.type) {
    case KeyType::Bytes:
      out.append(reinterpret_cast<const char*>(raw), s.length);
      break;
    case KeyType::Text: {
      const void* end = std::memchr(raw, 0, s.length);
      const std::size_t n = end ? static_cast<const unsigned char*>(end) - raw : s.length;
      out.append(reinterpret_cast<const char*>(raw), n);
      out.append(s.length - n, '\0');
      break;
    }
    case KeyType::Signed:
    case KeyType::Unsigned:
      // Little-endian to big-endian; a signed value's sign bit flipped.
      for (int i = s.length - 1; i >= 0; --i) out.push_back(static_cast<char>(raw[i]));
      if (s.type == KeyType::Signed) out[from] = static_cast<char>(out[from] ^ 0x80);
      break;
  }
  if (s.flags & kKeyDescending)
    for (std::size_t i = from; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
}

}  // namespace

int Image::KeySpan() const {
  int span = 0;
  for (const KeySegment& s : segments) span = std::max(span, s.offset + s.length);
  return span;
}

std::string Image::SortKey(const std::string& record, int key) const {
  std::string out;
  const auto* raw = reinterpret_cast<const unsigned char*>(record.data());
  for (const KeySegment& s : segments)
    if (s.key == key) AppendSortBytes(s, raw + s.offset, out);
  return out;
}

bool Image::SortKeyOfValue(std::string_view value, int key, std::string& out) const {
  out.clear();
  const auto* raw = reinterpret_cast<const unsigned char*>(value.data());
  std::size_t used = 0;
  for (const KeySegment& s : segments) {
    if (s.key != key || used == value.size()) continue;
    if (used + s.length > value.size()) return false;
    AppendSortBytes(s, raw + used, out);
    used += s.length;
  }
  return used == value.size() && used > 0;
}

bool Image::AllowsDuplicates(int key) const {
  for (const KeySegment& s : segments)
    if (s.key == key) return (s.flags & kKeyDuplicates) != 0;
  return true;
}

std::int32_t DefineImage(const std::uint8_t* bytes, int count, std::uint8_t definition0,
                         std::uint8_t definition1, Image& image) {
  if (count < 1 || count > kMaxSegments) return kRecBadSegmentCount;
  Image made;
  made.definition0 = definition0;
  made.definition1 = definition1;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* raw = bytes + i * KeySegment::kSize;
    const KeySegment s = KeySegment::Decode(raw);
    if (static_cast<int>(s.type) > static_cast<int>(KeyType::Text)) return kRecBadDefinition;
    if (s.length == 0 ||
        ((s.type == KeyType::Signed || s.type == KeyType::Unsigned) && !IsIntegerWidth(s.length)))
      return kRecBadSegmentLength;
    if (s.offset + s.length > kRecMaxRecordLength) return kRecBadSegmentPosition;
    // Keys numbered from 1 without a gap, the segments of one key together,
    // all of them of one mind on duplicates. The first segment opens key 1.
    if (made.segments.empty()) {
      if (s.key != 1) return kRecInconsistentSegments;
    } else {
      const KeySegment& previous = made.segments.back();
      if (s.key != previous.key && s.key != previous.key + 1) return kRecInconsistentSegments;
      if (s.key == previous.key && ((s.flags ^ previous.flags) & kKeyDuplicates)) return kRecInconsistentSegments;
    }
    std::array<std::uint8_t, KeySegment::kSize> copy;
    std::memcpy(copy.data(), raw, copy.size());
    made.rawSegments.push_back(copy);
    made.segments.push_back(s);
    made.keyCount = s.key;
  }
  image = std::move(made);
  return kRecOk;
}

std::string Serialize(const Image& image) {
  std::string out(kMagic, sizeof kMagic);
  PutU16(out, kVersion);
  out.push_back(static_cast<char>(image.definition0));
  out.push_back(static_cast<char>(image.definition1));
  out.push_back(static_cast<char>(image.rawSegments.size()));
  for (const auto& raw : image.rawSegments)
    out.append(reinterpret_cast<const char*>(raw.data()), raw.size());
  PutU32(out, static_cast<std::uint32_t>(image.records.size()));
  for (const std::string& r : image.records) {
    PutU32(out, static_cast<std::uint32_t>(r.size()));
    out += r;
  }
  PutU32(out, UpdateCrc32(out.data(), out.size(), 0));
  return out;
}

std::int32_t Parse(std::string_view bytes, Image& image) {
  constexpr std::size_t kHead = 9;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return kRecNotRecordFile;
  if (bytes.size() < kHead) return kRecDamaged;
  if ((static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8) !=
      kVersion)
    return kRecNotRecordFile;
  if (bytes.size() > kMaxFileSize) return kRecDamaged;
  const int count = static_cast<unsigned char>(bytes[8]);
  std::size_t at = kHead + static_cast<std::size_t>(count) * KeySegment::kSize;
  // The record count and the check sum at least.
  if (bytes.size() < at + 8) return kRecDamaged;
  Image read;
  if (DefineImage(reinterpret_cast<const std::uint8_t*>(bytes.data() + kHead), count,
                  static_cast<std::uint8_t>(bytes[6]), static_cast<std::uint8_t>(bytes[7]),
                  read) != kRecOk)
    return kRecDamaged;
  const std::size_t end = bytes.size() - 4;
  if (GetU32(bytes, end) != UpdateCrc32(bytes.data(), end, 0)) return kRecDamaged;
  const std::uint32_t records = GetU32(bytes, at);
  at += 4;
  const int span = read.KeySpan();
  for (std::uint32_t i = 0; i < records; ++i) {
    if (end - at < 4) return kRecDamaged;
    const std::uint32_t length = GetU32(bytes, at);
    at += 4;
    if (length > static_cast<std::uint32_t>(kRecMaxRecordLength) || length > end - at ||
        length < static_cast<std::uint32_t>(span))
      return kRecDamaged;
    read.records.emplace_back(bytes.substr(at, length));
    at += length;
  }
  if (at != end) return kRecDamaged;
  image = std::move(read);
  return kRecOk;
}

}  // namespace recordformat
