#pragma once

#include <cstddef>

#include "docgen/export.h"

// The MD5 digest (16 bytes) of the data.
QUORIN_API void Md5(const void* data, std::size_t length, unsigned char digest[16]);
