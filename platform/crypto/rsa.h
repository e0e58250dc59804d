#pragma once

#include <memory>
#include <string_view>

#include "platform/crypto/random.h"
#include "platform/crypto/x509.h"

namespace platform::crypto {

// A private key (shared).
class PrivateKey {
 public:
  PrivateKey() = default;
  // Takes over the key.
  explicit PrivateKey(evp_pkey_st* key);
  bool IsNull() const { return !key_; }
  explicit operator bool() const { return key_ != nullptr; }
  evp_pkey_st* Get() const { return key_.get(); }
  // True when the key belongs to the certificate's public key.
  bool Matches(const Certificate& cert) const;

 private:
  std::shared_ptr<evp_pkey_st> key_;
};

// RSA signature of SHA-256 of the data with PKCS #1 v1.5 padding, in the
// standard big-endian byte order; empty on failure.
Bytes SignSha256Pkcs1(const PrivateKey& key, std::string_view data);

// True when signature is an RSA PKCS #1 v1.5 signature of SHA-256 of the data
// by the certificate's key.
bool VerifySha256Pkcs1(const Certificate& cert, std::string_view data, const Bytes& signature);

// The data encrypted with the certificate's RSA public key, PKCS #1 v1.5
// padding, big-endian; empty on failure.
Bytes RsaEncryptPkcs1(const Certificate& cert, const void* data, std::size_t length);

// The data decrypted with the private RSA key, PKCS #1 v1.5 padding; empty on
// failure.
Bytes RsaDecryptPkcs1(const PrivateKey& key, const Bytes& data);

// The number of the cryptographic library's last error (0 when none), taken
// off its queue; for the error texts that name it.
unsigned long TakeLastCryptoError();

// The DER DigestInfo prefix of SHA-256 (19 bytes) followed by the digest of
// the data: the block a card signs with the raw RSA PKCS #1 mechanism.
Bytes Sha256DigestInfo(std::string_view data);

}  // namespace platform::crypto
