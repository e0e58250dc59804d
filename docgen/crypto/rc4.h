#pragma once

#include <cstddef>

#include "docgen/export.h"

// Encrypts or decrypts (the same operation) the data in place with the RC4 stream
// of the key.
QUORIN_API void Rc4(const void* key, std::size_t keyLength, void* data, std::size_t length);
