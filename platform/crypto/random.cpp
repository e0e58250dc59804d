/*
 * Fills buffers from OpenSSL's random generator and wipes secrets with OPENSSL_cleanse, which the
 * compiler does not drop as it may a plain memset.
 */
#include "platform/crypto/random.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <climits>

namespace platform::crypto {

bool RandomBytes(void* out, std::size_t length) {
  auto* p = static_cast<unsigned char*>(out);
  while (length > 0) {
    // RAND_bytes takes an int, so longer requests go in pieces.
    const int chunk = length > INT_MAX ? INT_MAX : static_cast<int>(length);
    if (RAND_bytes(p, chunk) != 1) return false;
    p += chunk;
    length -= static_cast<std::size_t>(chunk);
  }
  return true;
}

Bytes RandomBytes(std::size_t length) {
  Bytes bytes(length);
  // An empty result for a nonzero length means failure; callers must check it.
  if (!RandomBytes(bytes.data(), length)) bytes.clear();
  return bytes;
}

void WipeSecret(std::string& secret) {
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

void WipeBytes(Bytes& secret) {
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

}  // namespace platform::crypto
