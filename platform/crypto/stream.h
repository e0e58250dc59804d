#pragma once

#include <cstddef>
#include <memory>

#include "platform/crypto/random.h"

namespace platform::crypto {

// AES-256-CBC over data that arrives in pieces (files too large to hold),
// with PKCS #7 padding added by Final when encrypting and removed by Final
// when decrypting. Each call appends what it produces to out.
class AesCbcStream {
 public:
  AesCbcStream();
  ~AesCbcStream();
  AesCbcStream(const AesCbcStream&) = delete;
  AesCbcStream& operator=(const AesCbcStream&) = delete;

  // A key of 32 bytes and a vector of 16; false for other sizes.
  bool Start(bool encrypt, const Bytes& key, const Bytes& iv);
  bool Update(const void* data, std::size_t length, Bytes& out);
  // False when decrypting data that does not end in valid padding.
  bool Final(Bytes& out);

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
  bool encrypt_ = true;
};

// MD5 fed in pieces (the digest some peers name their parts by).
class Md5Stream {
 public:
  Md5Stream();
  ~Md5Stream();
  Md5Stream(const Md5Stream&) = delete;
  Md5Stream& operator=(const Md5Stream&) = delete;

  void Update(const void* data, std::size_t length);
  // The 16 bytes of the digest; the object starts anew.
  Bytes Final();

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};

}  // namespace platform::crypto
