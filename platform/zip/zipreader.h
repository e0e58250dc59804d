#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::zip {

// What a read of an archive met. Everything but Ok and End is a failure.
enum class ZipStatus {
  Ok,
  End,                 // no more entries; or the entry's data are all read
  CannotOpen,          // no file, or no zip (a cut archive has no directory)
  Damaged,             // a directory or entry header that cannot be read
  Encrypted,           // the archive's entries are never encrypted
  UnknownMethod,       // neither stored nor deflated
  LongerThanDeclared,  // the data go on past the declared size
  ShorterThanDeclared,
  BadCrc,
  TooLarge,       // past the limit the reader was given
  RatioExceeded,  // more than maxRatio bytes out for each byte in
};

// One entry as the central directory declares it. The name is the bytes the
// archive holds (code page or, with utf8Name, UTF-8; a NUL inside is kept so
// that the caller can refuse it).
struct ZipEntry {
  std::string name;
  bool utf8Name = false;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  int method = 0;
  std::uint32_t flags = 0;
  std::uint32_t dosDateTime = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t internalAttributes = 0;
  std::uint16_t versionMadeBy = 0;

  // A folder entry: its name ends with '/' or '\'.
  bool IsFolder() const;
  // A symbolic link, as an archive made on Unix marks one.
  bool IsSymbolicLink() const;
  bool IsEncrypted() const { return (flags & 1) != 0; }
};

// Bounds of one entry's read, against archives made to exhaust the disk: the
// most bytes it may give, and the most bytes out for one byte in once the
// output passes ratioFloor (0: no ratio bound).
struct ReadLimits {
  std::uint64_t maxSize = UINT64_MAX;
  std::uint64_t maxRatio = 0;
  std::uint64_t ratioFloor = 1u << 20;
};

// Reads a zip archive entry by entry, each entry's data streamed and checked:
// never more than its declared size (the reader inflates itself, so a stream
// running past the size stops the read), its CRC-32 at the end, and the
// bounds it was given.
class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool Open(const std::string& path);
  void Close();
  // The global comment, at most maxBytes of it.
  std::string Comment(std::size_t maxBytes = 65535);
  std::uint64_t EntryCount() const;

  // Moves to the first (next) entry and reads its header: Ok, End after the
  // last, or a failure.
  ZipStatus First();
  ZipStatus Next();
  const ZipEntry& Entry() const { return entry_; }

  // Opens the current entry's data.
  ZipStatus OpenEntry(const ReadLimits& limits = {});
  // Up to size bytes of the data into buffer: the count (> 0), 0 at the end
  // (then the size and CRC were checked), or -1 (see status()).
  long Read(void* buffer, std::size_t size);
  void CloseEntry();
  ZipStatus status() const { return status_; }

 private:
  ZipStatus ReadHeader(int rc);
  long Fail(ZipStatus status);

  struct Inflater;
  void* unz_ = nullptr;
  ZipEntry entry_;
  ZipStatus status_ = ZipStatus::Ok;
  std::unique_ptr<Inflater> inflater_;
};

// A short Polish-free name of a status for logs and tests.
const char* ZipStatusName(ZipStatus status);

}  // namespace platform::zip
