#pragma once

#include <string>

#include <ioapi.h>

// minizip file functions over a string in memory, so a zip can be built and read
// without a file.
namespace quorin {

// The zip's bytes live in *buffer; reading starts at its beginning, writing
// replaces it.
zlib_filefunc64_def MemoryFileFunctions(std::string* buffer);

}  // namespace quorin
