#include "platform/zip/zipreader.h"

#include <sys/stat.h>
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace platform::zip {

namespace {

constexpr std::size_t kMaxName = 65535;
constexpr std::size_t kRawChunk = 64 * 1024;
constexpr std::uint16_t kMadeOnUnix = 3;

unzFile Unz(void* unz) { return static_cast<unzFile>(unz); }

}  // namespace

bool ZipEntry::IsFolder() const {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

bool ZipEntry::IsSymbolicLink() const {
  return (versionMadeBy >> 8) == kMadeOnUnix && ((externalAttributes >> 16) & S_IFMT) == S_IFLNK;
}

struct ZipReader::Inflater {
  z_stream stream{};
  bool deflated = false;
  bool streamEnded = false;
  bool rawEnded = false;
  std::vector<unsigned char> raw = std::vector<unsigned char>(kRawChunk);
  std::uint64_t rawRead = 0;
  std::uint64_t produced = 0;
  std::uint32_t crc = 0;
  ReadLimits limits;

  ~Inflater() {
    if (deflated) inflateEnd(&stream);
  }
};

ZipReader::ZipReader() = default;

ZipReader::~ZipReader() { Close(); }

bool ZipReader::Open(const std::string& path) {
  Close();
  unz_ = unzOpen64(path.c_str());
  status_ = unz_ ? ZipStatus::Ok : ZipStatus::CannotOpen;
  return unz_ != nullptr;
}

void ZipReader::Close() {
  CloseEntry();
  if (unz_) unzClose(Unz(unz_));
  unz_ = nullptr;
}

std::string ZipReader::Comment(std::size_t maxBytes) {
  if (!unz_) return {};
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(Unz(unz_), &info) != UNZ_OK) return {};
  const std::size_t size = std::min<std::size_t>(info.size_comment, maxBytes);
  std::string comment(size + 1, '\0');
  const int n = unzGetGlobalComment(Unz(unz_), comment.data(), static_cast<uLong>(size + 1));
  if (n < 0) return {};
  comment.resize(std::min<std::size_t>(static_cast<std::size_t>(n), size));
  return comment;
}

std::uint64_t ZipReader::EntryCount() const {
  unz_global_info64 info{};
  if (!unz_ || unzGetGlobalInfo64(Unz(unz_), &info) != UNZ_OK) return 0;
  return info.number_entry;
}

ZipStatus ZipReader::ReadHeader(int rc) {
  CloseEntry();
  entry_ = ZipEntry{};
  if (rc == UNZ_END_OF_LIST_OF_FILE) return status_ = ZipStatus::End;
  if (rc != UNZ_OK) return status_ = ZipStatus::Damaged;
  unz_file_info64 info{};
  std::string name(kMaxName + 1, '\0');
  if (unzGetCurrentFileInfo64(Unz(unz_), &info, name.data(), static_cast<uLong>(name.size()),
                              nullptr, 0, nullptr, 0) != UNZ_OK)
    return status_ = ZipStatus::Damaged;
  name.resize(std::min<std::size_t>(info.size_filename, kMaxName));
  entry_.name = std::move(name);
  entry_.utf8Name = (info.flag & 0x800) != 0;
  entry_.compressedSize = info.compressed_size;
  entry_.size = info.uncompressed_size;
  entry_.crc = static_cast<std::uint32_t>(info.crc);
  entry_.method = static_cast<int>(info.compression_method);
  entry_.flags = static_cast<std::uint32_t>(info.flag);
  entry_.dosDateTime = static_cast<std::uint32_t>(info.dosDate);
  entry_.externalAttributes = static_cast<std::uint32_t>(info.external_fa);
  entry_.internalAttributes = static_cast<std::uint32_t>(info.internal_fa);
  entry_.versionMadeBy = static_cast<std::uint16_t>(info.version);
  return status_ = ZipStatus::Ok;
}

ZipStatus ZipReader::First() {
  if (!unz_) return status_ = ZipStatus::CannotOpen;
  return ReadHeader(unzGoToFirstFile(Unz(unz_)));
}

ZipStatus ZipReader::Next() {
  if (!unz_) return status_ = ZipStatus::CannotOpen;
  return ReadHeader(unzGoToNextFile(Unz(unz_)));
}

ZipStatus ZipReader::OpenEntry(const ReadLimits& limits) {
  CloseEntry();
  if (!unz_ || status_ != ZipStatus::Ok) return status_;
  if (entry_.IsEncrypted()) return status_ = ZipStatus::Encrypted;
  if (entry_.method != 0 && entry_.method != Z_DEFLATED) return status_ = ZipStatus::UnknownMethod;
  if (entry_.size > limits.maxSize) return status_ = ZipStatus::TooLarge;
  int method = 0;
  int level = 0;
  // Raw: the compressed bytes come to us and we inflate them, so nothing
  // trusts the sizes the archive declares.
  if (unzOpenCurrentFile2(Unz(unz_), &method, &level, 1) != UNZ_OK)
    return status_ = ZipStatus::Damaged;
  auto inflater = std::make_unique<Inflater>();
  inflater->limits = limits;
  inflater->crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  if (method == Z_DEFLATED) {
    if (inflateInit2(&inflater->stream, -MAX_WBITS) != Z_OK) {
      unzCloseCurrentFile(Unz(unz_));
      return status_ = ZipStatus::Damaged;
    }
    inflater->deflated = true;
  }
  inflater_ = std::move(inflater);
  return status_ = ZipStatus::Ok;
}

long ZipReader::Fail(ZipStatus status) {
  status_ = status;
  return -1;
}

long ZipReader::Read(void* buffer, std::size_t size) {
  if (!inflater_ || status_ != ZipStatus::Ok)
    return inflater_ && status_ == ZipStatus::End ? 0 : -1;
  Inflater& in = *inflater_;
  size = std::min<std::size_t>(size, 1u << 30);
  std::size_t got = 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  while (got == 0) {
    if (!in.deflated) {
      if (in.rawEnded) break;
      const int n = unzReadCurrentFile(Unz(unz_), out, static_cast<unsigned>(size));
      if (n < 0) return Fail(ZipStatus::Damaged);
      if (n == 0) {
        in.rawEnded = true;
        break;
      }
      in.rawRead += static_cast<unsigned>(n);
      got = static_cast<std::size_t>(n);
    } else {
      if (in.streamEnded) break;
      if (in.stream.avail_in == 0 && !in.rawEnded) {
        const int n =
            unzReadCurrentFile(Unz(unz_), in.raw.data(), static_cast<unsigned>(in.raw.size()));
        if (n < 0) return Fail(ZipStatus::Damaged);
        if (n == 0) in.rawEnded = true;
        in.rawRead += static_cast<unsigned>(n);
        in.stream.next_in = in.raw.data();
        in.stream.avail_in = static_cast<uInt>(n);
      }
      in.stream.next_out = out;
      in.stream.avail_out = static_cast<uInt>(size);
      const int rc = inflate(&in.stream, Z_NO_FLUSH);
      got = size - in.stream.avail_out;
      if (rc == Z_STREAM_END) {
        in.streamEnded = true;
      } else if (rc == Z_BUF_ERROR && got == 0) {
        if (in.rawEnded) return Fail(ZipStatus::ShorterThanDeclared);
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        return Fail(ZipStatus::Damaged);
      }
    }
  }
  in.produced += got;
  if (in.produced > entry_.size) return Fail(ZipStatus::LongerThanDeclared);
  if (in.produced > in.limits.maxSize) return Fail(ZipStatus::TooLarge);
  if (in.limits.maxRatio != 0 && in.produced > in.limits.ratioFloor &&
      in.produced / std::max<std::uint64_t>(in.rawRead, 1) > in.limits.maxRatio)
    return Fail(ZipStatus::RatioExceeded);
  if (got > 0) {
    in.crc = static_cast<std::uint32_t>(crc32(in.crc, out, static_cast<uInt>(got)));
    return static_cast<long>(got);
  }
  if (in.produced != entry_.size) return Fail(ZipStatus::ShorterThanDeclared);
  if (in.crc != entry_.crc) return Fail(ZipStatus::BadCrc);
  status_ = ZipStatus::End;
  return 0;
}

void ZipReader::CloseEntry() {
  if (!inflater_) return;
  inflater_.reset();
  if (unz_) unzCloseCurrentFile(Unz(unz_));
  if (status_ == ZipStatus::End) status_ = ZipStatus::Ok;
}

const char* ZipStatusName(ZipStatus status) {
  switch (status) {
    case ZipStatus::Ok:
      return "ok";
    case ZipStatus::End:
      return "end";
    case ZipStatus::CannotOpen:
      return "cannot open";
    case ZipStatus::Damaged:
      return "damaged";
    case ZipStatus::Encrypted:
      return "encrypted";
    case ZipStatus::UnknownMethod:
      return "unknown method";
    case ZipStatus::LongerThanDeclared:
      return "longer than declared";
    case ZipStatus::ShorterThanDeclared:
      return "shorter than declared";
    case ZipStatus::BadCrc:
      return "bad crc";
    case ZipStatus::TooLarge:
      return "too large";
    case ZipStatus::RatioExceeded:
      return "ratio exceeded";
  }
  return "?";
}

}  // namespace platform::zip
