#include "platform/zip/zipwriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <limits>

#include "platform/win/fileupdate.h"

namespace platform::zip {

namespace {

constexpr std::uint64_t kZip64Size = 0xFFFFFFFFull;
constexpr int kUtf8NameFlag = 0x800;

zipFile Zip(void* zip) { return static_cast<zipFile>(zip); }

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

// Our own deflate stream, the entry written raw: minizip's own deflate marks
// text entries in the internal attributes, which the archive keeps at 0.
struct ZipWriter::Deflater {
  z_stream stream{};
  bool active = false;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  unsigned char out[64 * 1024];

  ~Deflater() {
    if (active) deflateEnd(&stream);
  }
};

ZipWriter::ZipWriter() = default;

ZipWriter::~ZipWriter() { Abandon(); }

bool ZipWriter::Create(const std::string& path) {
  Abandon();
  path_ = path;
  temporary_ = win::TemporarySiblingPath(path);
  zip_ = zipOpen64(temporary_.c_str(), APPEND_STATUS_CREATE);
  if (!zip_) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  return true;
}

bool ZipWriter::OpenNew(const EntryOptions& options, bool folder) {
  if (!zip_ || entryOpen_ || options.name.empty() ||
      options.name.size() > std::numeric_limits<std::uint16_t>::max())
    return false;
  zip_fileinfo info{};
  info.dosDate = options.dosDateTime;
  info.internal_fa = options.internalAttributes;
  info.external_fa = options.externalAttributes;
  const int method = folder ? 0 : options.method;
  const int level = folder ? 0 : options.level;
  const int zip64 = !folder && options.sizeHint >= kZip64Size ? 1 : 0;
  if (zipOpenNewFileInZip4_64(Zip(zip_), options.name.c_str(), &info, nullptr, 0, nullptr, 0,
                              nullptr, method, level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                              Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              options.utf8Name ? kUtf8NameFlag : 0, zip64) != ZIP_OK)
    return false;
  entryOpen_ = true;
  deflater_ = std::make_unique<Deflater>();
  deflater_->crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  if (method == Z_DEFLATED) {
    if (deflateInit2(&deflater_->stream, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      CloseEntry();
      return false;
    }
    deflater_->active = true;
  }
  return true;
}

bool ZipWriter::Pump(const unsigned char* data, std::size_t size, bool finish) {
  Deflater& d = *deflater_;
  if (!d.active)
    return size == 0 || zipWriteInFileInZip(Zip(zip_), data, static_cast<unsigned>(size)) == ZIP_OK;
  d.stream.next_in = const_cast<unsigned char*>(data);
  d.stream.avail_in = static_cast<uInt>(size);
  for (;;) {
    d.stream.next_out = d.out;
    d.stream.avail_out = sizeof d.out;
    const int rc = deflate(&d.stream, finish ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) return false;
    const unsigned made = static_cast<unsigned>(sizeof d.out - d.stream.avail_out);
    if (made > 0 && zipWriteInFileInZip(Zip(zip_), d.out, made) != ZIP_OK) return false;
    if (finish ? rc == Z_STREAM_END : d.stream.avail_in == 0 && d.stream.avail_out != 0)
      return true;
  }
}

bool ZipWriter::AddFolder(const EntryOptions& options) {
  return OpenNew(options, true) && CloseEntry();
}

bool ZipWriter::OpenEntry(const EntryOptions& options) { return OpenNew(options, false); }

bool ZipWriter::Write(const void* data, std::size_t size) {
  if (!entryOpen_) return false;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const unsigned piece = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    deflater_->crc = static_cast<std::uint32_t>(crc32(deflater_->crc, p, piece));
    deflater_->size += piece;
    if (!Pump(p, piece, false)) return false;
    p += piece;
    size -= piece;
  }
  return true;
}

bool ZipWriter::CloseEntry() {
  if (!entryOpen_) return false;
  entryOpen_ = false;
  const bool written = !deflater_->active || Pump(nullptr, 0, true);
  const bool closed = zipCloseFileInZipRaw64(Zip(zip_), deflater_->size, deflater_->crc) == ZIP_OK;
  deflater_.reset();
  return written && closed;
}

bool ZipWriter::Commit(std::string_view comment) {
  if (!zip_ || comment.size() > std::numeric_limits<std::uint16_t>::max() ||
      comment.find('\0') != std::string_view::npos) {
    Abandon();
    return false;
  }
  bool ok = !entryOpen_ || CloseEntry();
  const std::string text(comment);
  ok = zipClose(Zip(zip_), text.empty() ? nullptr : text.c_str()) == ZIP_OK && ok;
  zip_ = nullptr;
  ok = ok && SyncFile(temporary_) && std::rename(temporary_.c_str(), path_.c_str()) == 0;
  if (!ok) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  temporary_.clear();
  win::SyncFolderOf(path_);
  return true;
}

void ZipWriter::Abandon() {
  if (zip_) {
    if (entryOpen_) zipCloseFileInZipRaw64(Zip(zip_), 0, 0);
    zipClose(Zip(zip_), nullptr);
    zip_ = nullptr;
  }
  entryOpen_ = false;
  deflater_.reset();
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform::zip
