#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/hash/base64.h"
#include "base/hash/bignumber.h"
#include "base/hash/crc32.h"
#include "base/hash/sha256.h"

namespace {

std::vector<unsigned char> RandomBytes(std::mt19937_64& rng, std::size_t n) {
  std::vector<unsigned char> v(n);
  for (auto& b : v) b = static_cast<unsigned char>(rng());
  return v;
}

std::string Hex(const unsigned char* p, std::size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += {d[p[i] >> 4], d[p[i] & 15]};
  return s;
}

// OpenSSL's SHA-256, fed piece by piece.
class OracleSha256 {
 public:
  OracleSha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
  ~OracleSha256() { EVP_MD_CTX_free(ctx_); }
  void Update(const void* p, std::size_t n) { EVP_DigestUpdate(ctx_, p, n); }
  std::string HexDigest() {
    unsigned char out[32];
    unsigned len = 0;
    EVP_DigestFinal_ex(ctx_, out, &len);
    return Hex(out, len);
  }

 private:
  EVP_MD_CTX* ctx_;
};

std::string OurSha256Hex(const void* p, std::size_t n) {
  unsigned char out[32];
  Sha256Digest(p, n, out);
  return Hex(out, 32);
}

std::string OracleBase64(const std::vector<unsigned char>& v) {
  std::string out(4 * ((v.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), v.data(),
                                static_cast<int>(v.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

long Decode(const std::string& text, std::vector<unsigned char>& out) {
  out.assign(text.size() * 3 / 4 + 3, 0);
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n >= 0) out.resize(static_cast<std::size_t>(n));
  return n;
}

}  // namespace

TEST(Sha256, StandardVectorsAndPaddingBoundaries) {
  EXPECT_EQ(OurSha256Hex("abc", 3),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(OurSha256Hex("", 0),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(OurSha256Hex(two, std::strlen(two)),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  for (std::size_t n : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u}) {
    const std::string s(n, 'a');
    OracleSha256 oracle;
    oracle.Update(s.data(), n);
    EXPECT_EQ(OurSha256Hex(s.data(), n), oracle.HexDigest()) << n;
  }
}

TEST(Sha256, MatchesOpenSslOnRandomInputsFedInPieces) {
  std::mt19937_64 rng(20240307);
  for (int round = 0; round < 300; ++round) {
    const auto data = RandomBytes(rng, rng() % 2000);
    OracleSha256 oracle;
    oracle.Update(data.data(), data.size());
    const std::string expected = oracle.HexDigest();
    EXPECT_EQ(OurSha256Hex(data.data(), data.size()), expected);
    Sha256 sha;
    for (std::size_t at = 0; at < data.size();) {
      const std::size_t piece = std::min<std::size_t>(rng() % 150, data.size() - at);
      sha.Update(data.data() + at, piece);
      at += piece;
    }
    const Sha256::Digest d = sha.Final();
    EXPECT_EQ(Hex(d.data(), d.size()), expected) << data.size();
  }
}

// Past 512 MiB the message length in bits no longer fits 32 bits; the digest
// must still be right. Streamed, so no 512 MiB buffer is needed.
TEST(Sha256, InputsOver512MiBStreamed) {
  std::mt19937_64 rng(512);
  std::vector<unsigned char> chunk = RandomBytes(rng, 1 << 20);
  const std::size_t total = (std::size_t{513} << 20) + 37;
  Sha256 ours;
  OracleSha256 oracle;
  std::size_t fed = 0;
  for (std::uint64_t i = 0; fed < total; ++i) {
    std::memcpy(chunk.data(), &i, sizeof i);  // every chunk differs
    const std::size_t piece = std::min(chunk.size() - (i % 3) * 13, total - fed);
    ours.Update(chunk.data(), piece);
    oracle.Update(chunk.data(), piece);
    fed += piece;
  }
  const Sha256::Digest d = ours.Final();
  EXPECT_EQ(Hex(d.data(), d.size()), oracle.HexDigest());
}

TEST(Crc32, MatchesZlibWholeAndInPieces) {
  EXPECT_EQ(UpdateCrc32("123456789", 9, 0), 0xCBF43926u);
  const std::uint32_t first = UpdateCrc32("1234", 4, 0);
  EXPECT_EQ(UpdateCrc32("56789", 5, first), 0xCBF43926u);
  EXPECT_EQ(UpdateCrc32("", 0, 0x1234u), 0x1234u);
  std::mt19937_64 rng(32);
  for (int round = 0; round < 300; ++round) {
    const auto data = RandomBytes(rng, rng() % 5000);
    const uLong expected = crc32(0L, data.data(), static_cast<uInt>(data.size()));
    EXPECT_EQ(UpdateCrc32(data.data(), data.size(), 0), expected);
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size();) {
      const std::size_t piece = std::min<std::size_t>(rng() % 700, data.size() - at);
      crc = UpdateCrc32(data.data() + at, piece, crc);
      at += piece;
    }
    EXPECT_EQ(crc, expected);
  }
}

TEST(Base64, EncodeMatchesOpenSslAndBreaksLinesAt76) {
  EXPECT_EQ(Base64Encode("", 0, true), "");
  EXPECT_EQ(Base64Encode("a", 1, false), "YQ==");
  EXPECT_EQ(Base64Encode("ab", 2, false), "YWI=");
  EXPECT_EQ(Base64Encode("abc", 3, false), "YWJj");
  std::mt19937_64 rng(64);
  const auto b57 = RandomBytes(rng, 57);
  const std::string one = Base64Encode(b57.data(), b57.size(), true);
  EXPECT_EQ(one.size(), 76u);
  EXPECT_EQ(one.find('\r'), std::string::npos);
  const auto b58 = RandomBytes(rng, 58);
  const std::string two = Base64Encode(b58.data(), b58.size(), true);
  EXPECT_EQ(two.find("\r\n"), 76u);
  EXPECT_EQ(two.size(), 76u + 2 + 4);
  for (int round = 0; round < 300; ++round) {
    const auto data = RandomBytes(rng, rng() % 1000);
    const std::string plain = Base64Encode(data.data(), data.size(), false);
    EXPECT_EQ(plain, OracleBase64(data));
    const std::string broken = Base64Encode(data.data(), data.size(), true);
    std::string joined;
    for (std::size_t line = 0; line < broken.size(); line += 78) {
      joined += broken.substr(line, 76);
      if (line + 76 < broken.size()) {
        EXPECT_EQ(broken.substr(line + 76, 2), "\r\n");
      }
    }
    EXPECT_EQ(joined, plain);
  }
}

TEST(Base64, DecodeRoundTripsAndRefusesBrokenText) {
  std::mt19937_64 rng(46);
  std::vector<unsigned char> out;
  for (int round = 0; round < 300; ++round) {
    const auto data = RandomBytes(rng, rng() % 1000);
    ASSERT_EQ(Decode(OracleBase64(data), out), static_cast<long>(data.size()));
    EXPECT_EQ(out, data);
    ASSERT_EQ(Decode(Base64Encode(data.data(), data.size(), true), out),
              static_cast<long>(data.size()));
    EXPECT_EQ(out, data);
  }
  EXPECT_EQ(Decode(" YW\r\nJj\tYQ = =\n", out), 4);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abca");
  EXPECT_EQ(Decode("", out), 0);
  struct Bad {
    const char* text;
    const char* why;
  } bad[] = {
      {"YQ", "no padding"},
      {"YWI", "no padding"},
      {"YQ===", "third ="},
      {"YQ==YQ==", "data after padding"},
      {"YW=I", "data after padding"},
      {"Y", "lone character"},
      {"Y===", "lone character"},
      {"YWJj=", "padding after full group"},
      {"YW*j", "outside the alphabet"},
      {"YW\xC3\xA9j", "byte above 0x7F"},
      {"YQ=", "short padding"},
  };
  for (const Bad& b : bad) EXPECT_EQ(Decode(b.text, out), -1) << b.text << ": " << b.why;
}

TEST(BigNumberToDecimal, MatchesOpenSslBignums) {
  const unsigned char b513[] = {0x01, 0x02};
  EXPECT_EQ(BigNumberToDecimal(b513, 2), "513");
  const unsigned char zero[] = {0, 0, 0};
  EXPECT_EQ(BigNumberToDecimal(zero, 1), "0");
  EXPECT_EQ(BigNumberToDecimal(zero, 3), "0");
  EXPECT_EQ(BigNumberToDecimal(nullptr, 0), "0");
  const std::vector<unsigned char> ff(20, 0xFF);
  EXPECT_EQ(BigNumberToDecimal(ff.data(), ff.size()),
            "1461501637330902918203684832716283019655932542975");
  std::mt19937_64 rng(126);
  for (int round = 0; round < 300; ++round) {
    auto data = RandomBytes(rng, rng() % 70);
    if (!data.empty() && round % 4 == 0) data.back() = 0;  // leading zeros
    BIGNUM* bn = BN_lebin2bn(data.data(), static_cast<int>(data.size()), nullptr);
    char* dec = BN_bn2dec(bn);
    EXPECT_EQ(BigNumberToDecimal(data.data(), data.size()), dec);
    OPENSSL_free(dec);
    BN_free(bn);
  }
}
