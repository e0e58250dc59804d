#pragma once

#include <string_view>

#include "platform/crypto/random.h"

namespace platform::crypto {

// AES-256 in cipher-block chaining with PKCS #7 padding: a key of 32 bytes and
// an initialisation vector of 16. False for keys or vectors of another size
// and, when decrypting, for data that does not decrypt under the key.
bool Aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plain, Bytes& out);
bool Aes256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, Bytes& out);

}  // namespace platform::crypto
