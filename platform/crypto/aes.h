#pragma once

#include <string_view>

#include "platform/crypto/random.h"

namespace platform::crypto {

// AES-256 in cipher-block chaining with PKCS #7 padding: a key of 32 bytes and
// an initialisation vector of 16. False for keys or vectors of another size
// and, when decrypting, for data that does not decrypt under the key.
bool Aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plain, Bytes& out);
bool Aes256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, Bytes& out);

// Encrypts the first length bytes of the buffer in place after padding them
// with PKCS #7 (1 to 16 bytes of the pad length): the buffer must hold at
// least length rounded down to 16 plus 16 bytes. The cipher text's length,
// that padded length, goes to cipherLength. For large data held once in
// memory; false as above or when the buffer is too small.
bool Aes256CbcEncryptInPlace(const Bytes& key, const Bytes& iv, unsigned char* buffer,
                             std::size_t capacity, std::size_t length, std::size_t& cipherLength);

}  // namespace platform::crypto
