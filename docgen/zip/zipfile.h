#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "docgen/export.h"

// One entry to write: its name inside the archive (UTF-8), its data and whether
// it is deflated (1) or stored (0).
struct ZipEntry {
  std::string name;
  const void* data = nullptr;
  std::size_t size = 0;
  int compress = 1;
};

// One entry read from an archive; method is 0 for stored, 8 for deflated.
struct ZipFileEntry {
  std::string name;
  std::string data;
  int method = 0;
};

// Writes a zip file with the entries in the array's order and the global
// comment, made whole and then put in place of the file (an older one stays
// as it was after a failure); false with errno set on failure.
QUORIN_API bool WriteZip(const std::string& path, const ZipEntry* entries, int count,
                         const std::string& comment);

// Packs the data as one deflated entry of that name into a zip and copies the zip
// into out when it fits in *size bytes; *size then becomes the zip's length. False
// when it does not fit or packing fails.
QUORIN_API bool ZipToMemory(const std::string& name, const void* data, std::size_t length,
                            void* out, std::size_t* size);

// Packs what the source gives as one deflated entry of that name into the zip
// file at path, which is created or emptied (an existing file keeps its mode).
// Each call of the source fills at most size bytes of the buffer and returns
// how many, 0 at the end and -1 on failure. Nothing is held whole in memory.
// False when the source or packing fails; no file is left then.
QUORIN_API bool ZipStreamToFile(const std::string& path, const std::string& name,
                                const std::function<long(char* buffer, std::size_t size)>& source);

// Writes the data of every entry of the zip, one after the other, into the target
// file (a zip of one entry is expected), written beside it and renamed over it
// once whole; false on failure, leaving an older target as it was.
QUORIN_API bool UnzipAll(const std::string& zipPath, const std::string& targetPath);

// Reads every entry and the global comment of a zip file; false when it is no
// readable zip.
QUORIN_API bool ReadZip(const std::string& path, std::vector<ZipFileEntry>& entries,
                        std::string* comment = nullptr);
