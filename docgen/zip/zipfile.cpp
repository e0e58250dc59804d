#include "docgen/zip/zipfile.h"

#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "docgen/zip/zipmemory.h"
#include "platform/win/replacingfile.h"

namespace {

constexpr int kUtf8NamesFlag = 0x800;
// Made on Unix (zip 3.0), so that tools take the UTF-8 flag and the file modes
// as they are instead of converting names from a DOS code page.
constexpr uLong kVersionMadeBy = (3 << 8) | 30;
constexpr uLong kRegularFileMode = 0100644;

zip_fileinfo NowInfo() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  info.external_fa = kRegularFileMode << 16;
  return info;
}

bool AddEntry(zipFile zf, const ZipEntry& entry, const zip_fileinfo& info) {
  bool ascii = true;
  for (char c : entry.name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  bool big = entry.size >= 0xFFFFFFFFu;
  int method = entry.compress ? Z_DEFLATED : 0;
  int level = entry.compress ? Z_DEFAULT_COMPRESSION : 0;
  if (zipOpenNewFileInZip4_64(zf, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                              nullptr, 0, kVersionMadeBy, ascii ? 0 : kUtf8NamesFlag, big ? 1 : 0) != ZIP_OK) {
    return false;
  }
  const char* p = static_cast<const char*>(entry.data);
  std::size_t left = entry.size;
  bool ok = true;
  while (ok && left > 0) {
    unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    ok = zipWriteInFileInZip(zf, p, chunk) == ZIP_OK;
    p += chunk;
    left -= chunk;
  }
  return zipCloseFileInZip(zf) == ZIP_OK && ok;
}

bool WriteEntries(zipFile zf, const ZipEntry* entries, int count, const std::string& comment) {
  if (!zf) return false;
  zip_fileinfo info = NowInfo();
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) ok = AddEntry(zf, entries[i], info);
  return zipClose(zf, comment.empty() ? nullptr : comment.c_str()) == ZIP_OK && ok;
}

// Calls f(name, method, data) for every entry; false when the zip cannot be read.
template <typename F>
bool ForEachEntry(unzFile uf, F f) {
  if (!uf) return false;
  bool ok = true;
  for (int rc = unzGoToFirstFile(uf); ok && rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(uf) != UNZ_OK) {
      ok = false;
      break;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(info.uncompressed_size));
    char buf[1 << 16];
    int n;
    while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(n));
    // unzCloseCurrentFile checks the CRC once the whole entry was read.
    ok = n == 0 && unzCloseCurrentFile(uf) == UNZ_OK && f(std::string(name), static_cast<int>(info.compression_method), data);
  }
  return unzClose(uf) == UNZ_OK && ok;
}

}  // namespace

bool WriteZip(const std::string& path, const ZipEntry* entries, int count, const std::string& comment) {
  // Made whole in memory, then put in place of the file in one step: a
  // failure leaves an older file as it was.
  std::string zip;
  zlib_filefunc64_def io = quorin::MemoryFileFunctions(&zip);
  if (!WriteEntries(zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io), entries, count, comment)) {
    errno = ENOMEM;
    return false;
  }
  return platform::win::WriteFileReplacing(path, zip);
}

bool ZipToMemory(const std::string& name, const void* data, std::size_t length, void* out,
                 std::size_t* size) {
  if (!size) return false;
  std::string zip;
  zlib_filefunc64_def io = quorin::MemoryFileFunctions(&zip);
  ZipEntry entry{name, data, length, 1};
  if (!WriteEntries(zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io), &entry, 1, {})) {
    return false;
  }
  if (zip.size() > *size) return false;
  std::copy(zip.begin(), zip.end(), static_cast<char*>(out));
  *size = zip.size();
  return true;
}

bool ZipStreamToFile(const std::string& path, const std::string& name,
                     const std::function<long(char* buffer, std::size_t size)>& source) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  const zip_fileinfo info = NowInfo();
  bool ok = zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy,
                                    ascii ? 0 : kUtf8NamesFlag, 0) == ZIP_OK;
  if (ok) {
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    for (;;) {
      const long n = source(buffer.data(), buffer.size());
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      total += static_cast<std::uint64_t>(n);
      // Without the 64-bit extension an entry holds less than 4 GiB.
      if (total >= 0xFFFFFFFFu ||
          zipWriteInFileInZip(zf, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK) {
        ok = false;
        break;
      }
    }
    ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
  }
  ok = zipClose(zf, nullptr) == ZIP_OK && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool UnzipAll(const std::string& zipPath, const std::string& targetPath) {
  // Beside the target, renamed over it once whole.
  platform::win::ReplacingFile target;
  if (!target.Open(targetPath)) return false;
  // Entries go to the file piece by piece, so a large one is never held whole.
  unzFile uf = unzOpen64(zipPath.c_str());
  bool ok = uf != nullptr;
  if (ok) {
    std::vector<char> buffer(1 << 16);
    for (int rc = unzGoToFirstFile(uf); ok && rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
      if (unzOpenCurrentFile(uf) != UNZ_OK) {
        ok = false;
        break;
      }
      int n;
      while ((n = unzReadCurrentFile(uf, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        ok = ok && target.Write(buffer.data(), static_cast<std::size_t>(n));
      // unzCloseCurrentFile checks the CRC once the whole entry was read.
      ok = n == 0 && unzCloseCurrentFile(uf) == UNZ_OK && ok;
    }
    ok = unzClose(uf) == UNZ_OK && ok;
  }
  return ok && target.Commit();
}

bool ReadZip(const std::string& path, std::vector<ZipFileEntry>& entries, std::string* comment) {
  entries.clear();
  unzFile uf = unzOpen64(path.c_str());
  if (uf && comment) {
    unz_global_info64 global{};
    unzGetGlobalInfo64(uf, &global);
    std::string text(global.size_comment + 1, '\0');
    int n = unzGetGlobalComment(uf, text.data(), static_cast<uLong>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    *comment = text;
  }
  return ForEachEntry(uf, [&](const std::string& name, int method, const std::string& data) {
    entries.push_back({name, data, method});
    return true;
  });
}
