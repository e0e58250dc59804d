#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// SHA-256 of FIPS 180-4. The message length is counted in 64 bits, so inputs
// of any size hash correctly, in one call or fed in pieces.
class Sha256 {
 public:
  using Digest = std::array<unsigned char, 32>;

  Sha256() { Reset(); }
  void Reset();
  void Update(const void* data, std::size_t length);
  // The digest of everything fed since the last Reset; the object is reset.
  Digest Final();

 private:
  void Block(const unsigned char* block);

  std::uint32_t state_[8];
  unsigned char buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t total_ = 0;  // bytes
};

// The digest of length bytes at data, 32 raw bytes written to out.
void Sha256Digest(const void* data, std::size_t length, unsigned char out[32]);
