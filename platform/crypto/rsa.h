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

// A new RSA key of the size in bits; null when it could not be made.
PrivateKey GenerateRsaKey(int bits);

// The key as the DER of its PKCS #8 PrivateKeyInfo, unencrypted: only for
// sealing it at once (WipeBytes when done); empty on failure.
Bytes PrivateKeyDer(const PrivateKey& key);
// The key of such DER bytes; null when they hold none.
PrivateKey PrivateKeyFromDer(const Bytes& der);

// RSASSA-PSS signature of SHA-256 of the data, MGF1 with SHA-256 and a salt
// of 32 bytes; empty on failure (or for a key that is no RSA key).
Bytes SignSha256Pss(const PrivateKey& key, std::string_view data);
// True when signature is such a signature of the data by the certificate's key.
bool VerifySha256Pss(const Certificate& cert, std::string_view data, const Bytes& signature);

// RSA signature of SHA-256 of the data with PKCS #1 v1.5 padding, in the
// standard big-endian byte order; empty on failure.
Bytes SignSha256Pkcs1(const PrivateKey& key, std::string_view data);

// True when signature is an RSA PKCS #1 v1.5 signature of SHA-256 of the data
// by the certificate's key.
bool VerifySha256Pkcs1(const Certificate& cert, std::string_view data, const Bytes& signature);

// The data encrypted with the certificate's RSA public key, PKCS #1 v1.5
// padding, big-endian; empty on failure.
Bytes RsaEncryptPkcs1(const Certificate& cert, const void* data, std::size_t length);

// The number of the cryptographic library's last error (0 when none), taken
// off its queue; for the error texts that name it.
unsigned long TakeLastCryptoError();

// Where an encryption with a bare public key failed: the step and OpenSSL's
// error number.
struct RsaFailure {
  const char* function = "";
  unsigned long error = 0;
};

// The data encrypted with an RSA public key given as the DER bytes of its
// SubjectPublicKeyInfo, PKCS #1 v1.5 padding, big-endian; empty on failure,
// which failure (when given) describes.
Bytes RsaEncryptPkcs1(const Bytes& publicKeyInfo, const void* data, std::size_t length,
                      RsaFailure* failure = nullptr);

// The same with RSAES-OAEP padding, SHA-256 as its digest and in MGF1, no
// label.
Bytes RsaEncryptOaepSha256(const Bytes& publicKeyInfo, const void* data, std::size_t length,
                           RsaFailure* failure = nullptr);

// The DER SubjectPublicKeyInfo of the key's public half, or of the
// certificate's key; empty on failure.
Bytes PublicKeyInfoDer(const PrivateKey& key);
Bytes PublicKeyInfoDer(const Certificate& cert);

// Data encrypted with RSA PKCS #1 v1.5 for the key, decrypted; false when it
// does not decrypt.
bool RsaDecryptPkcs1(const PrivateKey& key, const Bytes& cipher, Bytes& out);
bool RsaDecryptOaepSha256(const PrivateKey& key, const Bytes& cipher, Bytes& out);

// The DER DigestInfo prefix of SHA-256 (19 bytes) followed by the digest of
// the data: the block a card signs with the raw RSA PKCS #1 mechanism.
Bytes Sha256DigestInfo(std::string_view data);

}  // namespace platform::crypto
