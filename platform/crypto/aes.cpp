/*
 * Runs AES-256-CBC through OpenSSL's EVP interface in two ways. The calls with a separate output
 * share one helper, which lets OpenSSL add or strip the padding and fills the output only after
 * the whole run has succeeded. The in-place call writes the padding itself and turns OpenSSL's
 * off, so it needs spare room behind the data but no second buffer.
 */
#include "platform/crypto/aes.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>

namespace platform::crypto {
namespace {

bool AesCbcRun(bool encrypt, const Bytes& key, const Bytes& iv, const unsigned char* in,
               std::size_t length, Bytes& out) {
  // Emptied before the key and vector are checked, so out must be a different object from both.
  out.clear();
  // The limit of 2^30 bytes keeps the length, and the sum of both output counts, within int.
  if (key.size() != 32 || iv.size() != 16 || length > (1u << 30)) return false;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1)
    return false;
  // Padding adds at most 16 bytes (32 become 48), and a decrypting update may ask for one block
  // beyond its input.
  Bytes result(length + 32);
  int written = 0;
  int last = 0;
  if (EVP_CipherUpdate(ctx.get(), result.data(), &written, in, static_cast<int>(length)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), result.data() + written, &last) != 1)
    return false;
  result.resize(static_cast<std::size_t>(written + last));
  out = std::move(result);
  return true;
}

}  // namespace

bool Aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plain, Bytes& out) {
  return AesCbcRun(true, key, iv, reinterpret_cast<const unsigned char*>(plain.data()),
                   plain.size(), out);
}

bool Aes256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, Bytes& out) {
  return AesCbcRun(false, key, iv, cipher.data(), cipher.size(), out);
}

bool Aes256CbcEncryptInPlace(const Bytes& key, const Bytes& iv, unsigned char* buffer,
                             std::size_t capacity, std::size_t length, std::size_t& cipherLength) {
  cipherLength = 0;
  // 20 bytes take 12 of padding and become 32; 32 bytes take a full block and become 48.
  const std::size_t pad = 16 - length % 16;
  const std::size_t padded = length + pad;
  // This has to come before the padding is written, which already touches the bytes behind length.
  if (key.size() != 32 || iv.size() != 16 || !buffer || capacity < padded ||
      padded > static_cast<std::size_t>(INT_MAX))
    return false;
  std::memset(buffer + length, static_cast<int>(pad), pad);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  int written = 0;
  int last = 0;
  // The padding is ours; the cipher adds none. CBC may work in place.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), buffer, &written, buffer, static_cast<int>(padded)) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), buffer + written, &last) != 1 ||
      static_cast<std::size_t>(written + last) != padded)
    return false;
  cipherLength = padded;
  return true;
}

}  // namespace platform::crypto
