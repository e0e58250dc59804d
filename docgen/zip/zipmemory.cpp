#include "docgen/zip/zipmemory.h"

#include <algorithm>
#include <cstring>

namespace quorin {
namespace {

struct MemoryFile {
  std::string* data;
  std::size_t pos = 0;
};

voidpf MemOpen(voidpf opaque, const void*, int mode) {
  auto* buffer = static_cast<std::string*>(opaque);
  if (mode & ZLIB_FILEFUNC_MODE_CREATE) buffer->clear();
  return new MemoryFile{buffer};
}

uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  std::size_t n = std::min<std::size_t>(size, f->data->size() - std::min(f->pos, f->data->size()));
  std::memcpy(buf, f->data->data() + f->pos, n);
  f->pos += n;
  return static_cast<uLong>(n);
}

uLong MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  if (f->pos + size > f->data->size()) f->data->resize(f->pos + size);
  std::memcpy(f->data->data() + f->pos, buf, size);
  f->pos += size;
  return size;
}

ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->pos; }

long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  std::size_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? f->pos
                     : origin == ZLIB_FILEFUNC_SEEK_END ? f->data->size()
                                                        : 0;
  std::size_t target = base + static_cast<std::size_t>(offset);
  if (target > f->data->size()) return -1;
  f->pos = target;
  return 0;
}

int MemClose(voidpf, voidpf stream) {
  delete static_cast<MemoryFile*>(stream);
  return 0;
}

int MemError(voidpf, voidpf) { return 0; }

}  // namespace

zlib_filefunc64_def MemoryFileFunctions(std::string* buffer) {
  zlib_filefunc64_def def{};
  def.zopen64_file = MemOpen;
  def.zread_file = MemRead;
  def.zwrite_file = MemWrite;
  def.ztell64_file = MemTell;
  def.zseek64_file = MemSeek;
  def.zclose_file = MemClose;
  def.zerror_file = MemError;
  def.opaque = buffer;
  return def;
}

}  // namespace quorin
