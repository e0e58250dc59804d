#include "platform/zip/testing/craftedzip.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::zip::testing {

namespace {

std::string Deflate(const std::string& data) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, data.size()) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

}  // namespace

bool WriteCraftedZip(const std::string& path, const std::vector<CraftedEntry>& entries,
                     const std::string& comment) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  // minizip takes names as C strings: a NUL goes in as 0x01 and is patched
  // into the file's headers afterwards.
  std::vector<std::pair<std::string, std::string>> patches;
  for (CraftedEntry e : entries) {
    if (e.name.find('\0') != std::string::npos) {
      std::string placeholder = e.name;
      for (char& c : placeholder)
        if (c == '\0') c = '\x01';
      patches.emplace_back(placeholder, e.name);
      e.name = placeholder;
    }
    zip_fileinfo info{};
    info.dosDate = e.dosDateTime;
    info.external_fa = e.externalAttributes;
    const std::string body = e.method == 8 ? Deflate(e.data) : e.data;
    ok = ok && zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       e.method, e.method == 8 ? Z_DEFAULT_COMPRESSION : 0, 1,
                                       -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                       e.versionMadeBy, 0, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, body.data(), static_cast<unsigned>(body.size())) == ZIP_OK;
    const std::uint64_t size =
        e.declaredSize >= 0 ? static_cast<std::uint64_t>(e.declaredSize) : e.data.size();
    const uLong crc = e.declaredCrc >= 0 ? static_cast<uLong>(e.declaredCrc)
                                         : crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                 static_cast<uInt>(e.data.size()));
    ok = ok && zipCloseFileInZipRaw64(zf, size, crc) == ZIP_OK;
  }
  ok = zipClose(zf, comment.empty() ? nullptr : comment.c_str()) == ZIP_OK && ok;
  if (!ok || patches.empty()) return ok;
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& [from, to] : patches)
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
      bytes.replace(at, from.size(), to);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

CraftedEntry SymbolicLinkEntry(const std::string& name, const std::string& target) {
  CraftedEntry e;
  e.name = name;
  e.data = target;
  e.method = 0;
  e.versionMadeBy = 3 << 8;
  e.externalAttributes = (S_IFLNK | 0777u) << 16;
  return e;
}

long DataOffsetOf(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
       at = bytes.find("PK\x03\x04", at + 4)) {
    if (at + 30 > bytes.size()) break;
    auto u16 = [&](std::size_t o) {
      return static_cast<std::size_t>(static_cast<unsigned char>(bytes[o]) |
                                      static_cast<unsigned char>(bytes[o + 1]) << 8);
    };
    const std::size_t nameLen = u16(at + 26);
    const std::size_t extraLen = u16(at + 28);
    if (bytes.compare(at + 30, nameLen, name) == 0 && nameLen == name.size())
      return static_cast<long>(at + 30 + nameLen + extraLen);
  }
  return -1;
}

}  // namespace platform::zip::testing
