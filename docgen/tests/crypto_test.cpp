#include <gtest/gtest.h>

#include <string>

#include "docgen/crypto/md5.h"
#include "docgen/crypto/rc4.h"

namespace {

std::string Hex(const unsigned char* p, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

}  // namespace

TEST(Md5, KnownDigestsAcrossBlockBoundaries) {
  struct Case {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  for (const Case& c : cases) {
    unsigned char d[16];
    Md5(c.data.data(), c.data.size(), d);
    EXPECT_EQ(Hex(d, 16), c.digest) << c.data.size();
  }
}

TEST(Rc4, KnownStreamsAndRoundTrip) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
  };
  for (const Case& c : cases) {
    std::string data = c.plain;
    Rc4(c.key, std::string(c.key).size(), data.data(), data.size());
    EXPECT_EQ(Hex(reinterpret_cast<const unsigned char*>(data.data()), data.size()), c.cipher);
    Rc4(c.key, std::string(c.key).size(), data.data(), data.size());
    EXPECT_EQ(data, c.plain);
  }
}
