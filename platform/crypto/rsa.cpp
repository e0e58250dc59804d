/*
 * Wraps OpenSSL's keys for signing, verifying, encrypting, decrypting and converting to and from
 * DER. PrivateKey shares one EVP_PKEY among its copies, while a public key fetched from a
 * certificate is a reference that the fetching function must free. The public encrypt and decrypt
 * calls differ only in where the key comes from and which padding they choose; shared helpers do
 * the work. Results of unknown size are made in two calls, one asking for the size and one
 * writing.
 */
#include "platform/crypto/rsa.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

namespace platform::crypto {
namespace {

using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

}  // namespace

PrivateKey::PrivateKey(evp_pkey_st* key) {
  // A null key leaves the pointer empty, so the object tests false. Otherwise the last copy to go
  // frees the key.
  if (key) key_.reset(key, EVP_PKEY_free);
}

bool PrivateKey::Matches(const Certificate& cert) const {
  if (!key_ || !cert) return false;
  EVP_PKEY* pub = cert.PublicKey();
  // EVP_PKEY_eq also returns negative values, for instance for keys of different types, so only 1
  // counts as equal.
  const bool same = pub && EVP_PKEY_eq(key_.get(), pub) == 1;
  EVP_PKEY_free(pub);
  return same;
}

PrivateKey GenerateRsaKey(int bits) {
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));
  // The error queue is cleared on failure too, so a null key is the only sign of it.
  ERR_clear_error();
  return PrivateKey(key);
}

Bytes PrivateKeyDer(const PrivateKey& key) {
  if (!key) return {};
  PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key.Get());
  unsigned char* der = nullptr;
  const int length = info ? i2d_PKCS8_PRIV_KEY_INFO(info, &der) : -1;
  PKCS8_PRIV_KEY_INFO_free(info);
  if (length <= 0) return {};
  Bytes out(der, der + length);
  // This buffer holds the private key in the clear, so it is wiped as it is freed. The returned
  // copy is the caller's to wipe.
  OPENSSL_clear_free(der, static_cast<std::size_t>(length));
  return out;
}

PrivateKey PrivateKeyFromDer(const Bytes& der) {
  if (der.empty()) return {};
  const unsigned char* p = der.data();
  PKCS8_PRIV_KEY_INFO* info = d2i_PKCS8_PRIV_KEY_INFO(nullptr, &p, static_cast<long>(der.size()));
  // Bytes behind the structure make the whole input invalid, so a key is returned only when it
  // fills der exactly.
  EVP_PKEY* key = info && p == der.data() + der.size() ? EVP_PKCS82PKEY(info) : nullptr;
  PKCS8_PRIV_KEY_INFO_free(info);
  ERR_clear_error();
  return PrivateKey(key);
}

namespace {

// PSS with SHA-256 in MGF1 and a salt of 32 bytes.
bool SetPss(EVP_PKEY_CTX* pctx) {
  // The padding comes first because OpenSSL accepts the salt length only once PSS is chosen.
  // Signing and verifying both go through here, so their parameters cannot drift apart.
  return EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) == 1 &&
         EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32) == 1;
}

}  // namespace

Bytes SignSha256Pss(const PrivateKey& key, std::string_view data) {
  if (!key || EVP_PKEY_get_base_id(key.Get()) != EVP_PKEY_RSA) return {};
  MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Points into ctx once the init call has set it, and is released with ctx; it must not be freed
  // separately.
  EVP_PKEY_CTX* pctx = nullptr;
  std::size_t length = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  Bytes signature;
  // Without an output buffer this call only reports the largest signature size, 256 bytes for a
  // 2048-bit key.
  if (ctx && EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, key.Get()) == 1 &&
      SetPss(pctx) && EVP_DigestSign(ctx.get(), nullptr, &length, in, data.size()) == 1) {
    signature.resize(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, in, data.size()) == 1)
      signature.resize(length);
    else
      signature.clear();
  }
  ERR_clear_error();
  return signature;
}

bool VerifySha256Pss(const Certificate& cert, std::string_view data, const Bytes& signature) {
  EVP_PKEY* pub = cert.PublicKey();
  if (!pub) return false;
  MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY_CTX* pctx = nullptr;
  const bool ok =
      EVP_PKEY_get_base_id(pub) == EVP_PKEY_RSA && ctx &&
      EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha256(), nullptr, pub) == 1 && SetPss(pctx) &&
      EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  EVP_PKEY_free(pub);
  ERR_clear_error();
  return ok;
}

Bytes SignSha256Pkcs1(const PrivateKey& key, std::string_view data) {
  if (!key) return {};
  MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY_CTX* pctx = nullptr;
  if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, key.Get()) != 1)
    return {};
  // Keys of other types skip the padding and sign in their own scheme, so an EC key yields an
  // ECDSA signature here.
  if (EVP_PKEY_get_base_id(key.Get()) == EVP_PKEY_RSA &&
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
    return {};
  std::size_t length = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  if (EVP_DigestSign(ctx.get(), nullptr, &length, in, data.size()) != 1) return {};
  Bytes signature(length);
  if (EVP_DigestSign(ctx.get(), signature.data(), &length, in, data.size()) != 1) return {};
  // The first length was an upper bound. An RSA signature fills it, but a DER-coded ECDSA one is
  // often a little shorter: with P-256 the bound is 72 and 70 or 71 are common.
  signature.resize(length);
  return signature;
}

bool VerifySha256Pkcs1(const Certificate& cert, std::string_view data, const Bytes& signature) {
  EVP_PKEY* pub = cert.PublicKey();
  if (!pub) return false;
  MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY_CTX* pctx = nullptr;
  bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha256(), nullptr, pub) == 1;
  // Mirrors the signing side: the padding is set for RSA alone, and other keys are verified in
  // their own scheme.
  if (ok && EVP_PKEY_get_base_id(pub) == EVP_PKEY_RSA)
    ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1;
  ok = ok && EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                              reinterpret_cast<const unsigned char*>(data.data()),
                              data.size()) == 1;
  EVP_PKEY_free(pub);
  return ok;
}

namespace {

// OAEP takes SHA-256 for both its digest and MGF1.
bool SetPadding(EVP_PKEY_CTX* ctx, bool oaep) {
  // The return leaves the OAEP digests unset, since they have no meaning for PKCS #1 v1.5. Both
  // ends must agree on them, so encryption and decryption share this function.
  if (!oaep) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
         EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) == 1;
}

// Encrypts with a key it only borrows. The input must fit in one RSA block: with a 2048-bit key
// that is 256 - 11 = 245 bytes for PKCS #1 v1.5 and 256 - 2 * 32 - 2 = 190 for OAEP; longer data
// makes OpenSSL fail and the result empty.
Bytes EncryptWith(EVP_PKEY* pub, const void* data, std::size_t length, RsaFailure* failure,
                  bool oaep = false) {
  Bytes out;
  PkeyCtx ctx(EVP_PKEY_CTX_new(pub, nullptr), EVP_PKEY_CTX_free);
  std::size_t size = 0;
  const auto* in = static_cast<const unsigned char*>(data);
  if (ctx && EVP_PKEY_encrypt_init(ctx.get()) == 1 && SetPadding(ctx.get(), oaep) &&
      EVP_PKEY_encrypt(ctx.get(), nullptr, &size, in, length) == 1) {
    out.resize(size);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &size, in, length) == 1)
      out.resize(size);
    else
      out.clear();
  }
  // The error has to be read before the queue is cleared below. The function name is the same
  // whichever of the steps failed.
  if (out.empty() && failure) {
    failure->function = "EVP_PKEY_encrypt";
    failure->error = ERR_get_error();
  }
  ERR_clear_error();
  return out;
}

}  // namespace

Bytes RsaEncryptPkcs1(const Certificate& cert, const void* data, std::size_t length) {
  EVP_PKEY* pub = cert.PublicKey();
  if (!pub) return {};
  Bytes out = EncryptWith(pub, data, length, nullptr);
  EVP_PKEY_free(pub);
  return out;
}

namespace {

Bytes EncryptWithInfo(const Bytes& publicKeyInfo, const void* data, std::size_t length,
                      RsaFailure* failure, bool oaep) {
  const unsigned char* p = publicKeyInfo.data();
  EVP_PKEY* pub = publicKeyInfo.empty()
                      ? nullptr
                      : d2i_PUBKEY(nullptr, &p, static_cast<long>(publicKeyInfo.size()));
  // A key that decodes but is not RSA is refused here as well; the decoder then had nothing to
  // report, so error can be 0.
  if (!pub || EVP_PKEY_get_base_id(pub) != EVP_PKEY_RSA) {
    if (failure) {
      failure->function = "d2i_PUBKEY";
      failure->error = ERR_get_error();
    }
    ERR_clear_error();
    EVP_PKEY_free(pub);
    return {};
  }
  Bytes out = EncryptWith(pub, data, length, failure, oaep);
  EVP_PKEY_free(pub);
  return out;
}

// Decrypts into out, which is left empty on every failure.
bool DecryptWith(const PrivateKey& key, const Bytes& cipher, Bytes& out, bool oaep) {
  out.clear();
  if (!key) return false;
  PkeyCtx ctx(EVP_PKEY_CTX_new(key.Get(), nullptr), EVP_PKEY_CTX_free);
  std::size_t size = 0;
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || !SetPadding(ctx.get(), oaep) ||
      EVP_PKEY_decrypt(ctx.get(), nullptr, &size, cipher.data(), cipher.size()) != 1) {
    ERR_clear_error();
    return false;
  }
  // The size asked for above is an upper bound. The real length is known only after decryption, so
  // out is cut down afterwards: 256 bytes become 32 for a wrapped 32-byte key.
  out.resize(size);
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &size, cipher.data(), cipher.size()) != 1) {
    ERR_clear_error();
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

}  // namespace

Bytes RsaEncryptPkcs1(const Bytes& publicKeyInfo, const void* data, std::size_t length,
                      RsaFailure* failure) {
  return EncryptWithInfo(publicKeyInfo, data, length, failure, false);
}

Bytes RsaEncryptOaepSha256(const Bytes& publicKeyInfo, const void* data, std::size_t length,
                           RsaFailure* failure) {
  return EncryptWithInfo(publicKeyInfo, data, length, failure, true);
}

bool RsaDecryptOaepSha256(const PrivateKey& key, const Bytes& cipher, Bytes& out) {
  return DecryptWith(key, cipher, out, true);
}

namespace {

// Borrows the key and does not free it. A null key gives an empty result, so callers need not
// check first.
Bytes SubjectPublicKeyInfo(EVP_PKEY* key) {
  unsigned char* der = nullptr;
  const int length = key ? i2d_PUBKEY(key, &der) : -1;
  if (length <= 0) return {};
  Bytes out(der, der + length);
  OPENSSL_free(der);
  return out;
}

}  // namespace

Bytes PublicKeyInfoDer(const Certificate& cert) {
  EVP_PKEY* pub = cert ? cert.PublicKey() : nullptr;
  Bytes out = SubjectPublicKeyInfo(pub);
  EVP_PKEY_free(pub);
  return out;
}

Bytes PublicKeyInfoDer(const PrivateKey& key) {
  return key ? SubjectPublicKeyInfo(key.Get()) : Bytes();
}

bool RsaDecryptPkcs1(const PrivateKey& key, const Bytes& cipher, Bytes& out) {
  return DecryptWith(key, cipher, out, false);
}

Bytes Sha256DigestInfo(std::string_view data) {
  static constexpr unsigned char kPrefix[19] = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60,
                                                0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02,
                                                0x01, 0x05, 0x00, 0x04, 0x20};
  Bytes block(kPrefix, kPrefix + sizeof kPrefix);
  // The block is 19 + 32 = 51 bytes; the digest is written straight behind the prefix.
  block.resize(sizeof kPrefix + SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         block.data() + sizeof kPrefix);
  return block;
}

unsigned long TakeLastCryptoError() {
  unsigned long last = 0;
  // ERR_get_error hands out the oldest entry first, so the queue is emptied to reach the newest.
  // It finds nothing after the functions above that clear the queue, but SignSha256Pkcs1 and
  // VerifySha256Pkcs1 leave their errors in it.
  for (unsigned long e = ERR_get_error(); e != 0; e = ERR_get_error()) last = e;
  return last;
}

}  // namespace platform::crypto
