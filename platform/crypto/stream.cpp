/*
 * Runs AES-256-CBC and MD5 over data in pieces by keeping an OpenSSL EVP context between calls. A
 * cipher stream goes through Start, then Update as often as needed, then Final; the context
 * carries the chaining value and any unfinished block from call to call. The digest needs no
 * Start, since its constructor and its Final both ready the context.
 */
#include "platform/crypto/stream.h"

#include <openssl/evp.h>

#include <climits>

namespace platform::crypto {

struct AesCbcStream::Context {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

AesCbcStream::AesCbcStream() : ctx_(std::make_unique<Context>()) {}
AesCbcStream::~AesCbcStream() = default;

bool AesCbcStream::Start(bool encrypt, const Bytes& key, const Bytes& iv) {
  encrypt_ = encrypt;
  if (!ctx_->ctx || key.size() != 32 || iv.size() != 16) return false;
  // Clears what an earlier run left behind, so one object can be started again even if that run
  // never reached Final.
  EVP_CIPHER_CTX_reset(ctx_->ctx);
  return EVP_CipherInit_ex(ctx_->ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                           encrypt ? 1 : 0) == 1;
}

bool AesCbcStream::Update(const void* data, std::size_t length, Bytes& out) {
  const auto* in = static_cast<const unsigned char*>(data);
  while (length > 0) {
    // EVP_CipherUpdate takes its length as an int, so long input goes in steps of at most 1 MiB:
    // 3,000,000 bytes run as 1,048,576 twice and then 902,848.
    const int chunk = length > (1u << 20) ? (1 << 20) : static_cast<int>(length);
    const std::size_t at = out.size();
    // A step can yield more than it was given, as bytes held from the last call complete a block;
    // the spare 32 cover this and the later resize trims them.
    out.resize(at + static_cast<std::size_t>(chunk) + 32);
    int written = 0;
    if (EVP_CipherUpdate(ctx_->ctx, out.data() + at, &written, in, chunk) != 1) {
      out.resize(at);
      return false;
    }
    out.resize(at + static_cast<std::size_t>(written));
    in += chunk;
    length -= static_cast<std::size_t>(chunk);
  }
  return true;
}

bool AesCbcStream::Final(Bytes& out) {
  const std::size_t at = out.size();
  // Final gives at most one block of 16 bytes; on failure out returns to its former length.
  out.resize(at + 32);
  int written = 0;
  const bool ok = EVP_CipherFinal_ex(ctx_->ctx, out.data() + at, &written) == 1;
  out.resize(at + (ok ? static_cast<std::size_t>(written) : 0));
  return ok;
}

struct Md5Stream::Context {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(ctx); }
};

Md5Stream::Md5Stream() : ctx_(std::make_unique<Context>()) {
  EVP_DigestInit_ex(ctx_->ctx, EVP_md5(), nullptr);
}
Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(const void* data, std::size_t length) {
  EVP_DigestUpdate(ctx_->ctx, data, length);
}

Bytes Md5Stream::Final() {
  Bytes digest(16);
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx_->ctx, digest.data(), &length);
  digest.resize(length);
  // A finished context takes no more data until it is initialised again.
  EVP_DigestInit_ex(ctx_->ctx, EVP_md5(), nullptr);
  return digest;
}

}  // namespace platform::crypto
