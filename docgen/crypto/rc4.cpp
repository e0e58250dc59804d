#include "docgen/crypto/rc4.h"

#include <utility>

void Rc4(const void* key, std::size_t keyLength, void* data, std::size_t length) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  const unsigned char* k = static_cast<const unsigned char*>(key);
  if (keyLength > 0) {
    unsigned char j = 0;
    for (int i = 0; i < 256; ++i) {
      j = static_cast<unsigned char>(j + s[i] + k[i % keyLength]);
      std::swap(s[i], s[j]);
    }
  }
  unsigned char* p = static_cast<unsigned char*>(data);
  unsigned char i = 0, j = 0;
  for (std::size_t n = 0; n < length; ++n) {
    i = static_cast<unsigned char>(i + 1);
    j = static_cast<unsigned char>(j + s[i]);
    std::swap(s[i], s[j]);
    p[n] ^= s[static_cast<unsigned char>(s[i] + s[j])];
  }
}
