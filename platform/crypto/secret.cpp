/*
 * Seals short texts with AES-256-GCM and keeps the key for that in a file. A sealed text is a
 * marker followed by the Base64 of nonce, cipher text and tag, in that order; opening cuts it up
 * by the same sizes and gives nothing back unless the tag holds. Loading the key reads the file
 * first and creates it only if it is missing and the caller asks for that. Creation is built so
 * that programs starting together end up with one key.
 */
#include "platform/crypto/secret.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/crypto/random.h"
#include "platform/win/folders.h"

namespace platform::crypto {
namespace {

constexpr std::string_view kSealMarker = "$AG1$";
// Both sizes are part of the stored format: changing one makes texts sealed earlier unreadable.
constexpr std::size_t kSealNonceSize = 12;
constexpr std::size_t kSealTagSize = 16;

struct SealCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using SealCtx = std::unique_ptr<EVP_CIPHER_CTX, SealCtxFree>;

std::string SealedToText(const std::vector<unsigned char>& bytes) {
  // The extra byte is for the terminating zero that EVP_EncodeBlock writes. 33 bytes need 4 * 11 +
  // 1 = 45, of which 44 are kept.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::vector<unsigned char>> SealedFromText(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The block decoder counts the padding as zero bytes.
  std::size_t size = static_cast<std::size_t>(n);
  // 28 bytes are written as 40 characters ending in "==". The decoder reports 30, and the two
  // signs bring that back to 28.
  if (text.back() == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

bool WriteKeyBytes(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // A signal may interrupt the write before anything is written, and a write may also take
      // only part of the data, hence the loop.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

KeyFileResult ReadKeyFile(const std::string& path, SecretKey& key) {
  KeyFileResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    result.error = errno;
    result.status = errno == ENOENT ? KeyFileStatus::Missing : KeyFileStatus::Failed;
    // With O_NOFOLLOW a symbolic link at the path fails with ELOOP. It counts as damaged, not
    // missing, so no key is created in its place.
    if (errno == ELOOP) result.status = KeyFileStatus::Damaged;
    return result;
  }
  struct stat st = {};
  // One byte more than a key, so that a file that is too long shows up as a wrong size instead of
  // being cut to fit.
  unsigned char buffer[kSecretKeySize + 1];
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    do {
      got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got < 0) result.error = errno;
  } else {
    // Something other than a regular file is treated like an empty one and ends up as damaged
    // below.
    got = 0;
  }
  ::close(fd);
  if (got < 0) return result;
  if (static_cast<std::size_t>(got) != kSecretKeySize) {
    result.status = KeyFileStatus::Damaged;
    return result;
  }
  std::copy(buffer, buffer + kSecretKeySize, key.begin());
  result.status = KeyFileStatus::Ok;
  return result;
}

// Together with the process number this gives threads of one program different temporary names.
std::atomic<unsigned> gKeyTempCounter{0};

// Writes a new key beside path and links it in; EEXIST when another program
// was quicker (its key is then read).
int CreateKeyFile(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/a/b/key" asks for "/a/b"; a bare name or a file directly under the root needs no directory.
  if (slash != std::string::npos && slash > 0) {
    if (!platform::win::CreateDirectories(path.substr(0, slash))) return errno ? errno : EACCES;
  }
  unsigned char bytes[kSecretKeySize];
  if (!RandomBytes(bytes, sizeof bytes)) return EIO;
  const std::string temp =
      path + "." + std::to_string(::getpid()) + "." + std::to_string(gKeyTempCounter++) + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  // The mode is set again because the umask can take bits from the one given to open. Syncing
  // before the link means the final name does not appear until the whole key is written out.
  if (::fchmod(fd, 0600) != 0 || !WriteKeyBytes(fd, bytes, sizeof bytes) || ::fsync(fd) != 0)
    error = errno ? errno : EIO;
  ::close(fd);
  OPENSSL_cleanse(bytes, sizeof bytes);
  // Unlike rename, link fails when the name exists, so a key already in use is not replaced. The
  // temporary name is then removed in either case.
  if (!error && ::link(temp.c_str(), path.c_str()) != 0) error = errno;
  ::unlink(temp.c_str());
  return error;
}

}  // namespace

std::string SealSecret(std::string_view plain, const SecretKey& key) {
  // Five bytes of text take 12 + 5 + 16 = 33 bytes here.
  std::vector<unsigned char> sealed(kSealNonceSize + plain.size() + kSealTagSize);
  // A fresh nonce for each call: GCM loses its protection when one is used twice with the same
  // key.
  if (!RandomBytes(sealed.data(), kSealNonceSize)) return {};
  SealCtx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  // The cipher is chosen first, then the nonce length, and only then are key and nonce given, as
  // the length must be known before the nonce is read. The tag exists only after the final step.
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kSealNonceSize, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), sealed.data()) == 1 &&
      EVP_EncryptUpdate(ctx.get(), sealed.data() + kSealNonceSize, &n,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), sealed.data() + kSealNonceSize + n, &n) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSealTagSize,
                          sealed.data() + kSealNonceSize + plain.size()) == 1;
  if (!ok) return {};
  return std::string(kSealMarker) + SealedToText(sealed);
}

std::optional<std::string> OpenSealedSecret(std::string_view sealed, const SecretKey& key) {
  if (!IsSealedSecret(sealed)) return std::nullopt;
  const auto bytes = SealedFromText(sealed.substr(kSealMarker.size()));
  // 28 bytes is the least possible and stands for an empty text.
  if (!bytes || bytes->size() < kSealNonceSize + kSealTagSize) return std::nullopt;
  const std::size_t size = bytes->size() - kSealNonceSize - kSealTagSize;
  std::string plain(size, '\0');
  std::vector<unsigned char> tag(bytes->end() - kSealTagSize, bytes->end());
  SealCtx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kSealNonceSize, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes->data()) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                        bytes->data() + kSealNonceSize, static_cast<int>(size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n, &n) == 1;
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

bool IsSealedSecret(std::string_view text) {
  // Looks at the marker alone; a text that passes may still fail to open. Text shorter than the
  // marker simply compares unequal.
  return text.substr(0, kSealMarker.size()) == kSealMarker;
}

KeyFileResult LoadSecretKeyFile(const std::string& path, bool create, SecretKey& key) {
  KeyFileResult result = ReadKeyFile(path, key);
  // A damaged or unreadable file is returned as it is, even with create set, since a new key could
  // not open what the old one sealed.
  if (result.status != KeyFileStatus::Missing || !create) return result;
  const int error = CreateKeyFile(path);
  if (error && error != EEXIST) {
    result.status = KeyFileStatus::Failed;
    result.error = error;
    return result;
  }
  // Reading back, also after EEXIST, gives every program the key that is in the file. Only the one
  // whose link succeeded reports created.
  result = ReadKeyFile(path, key);
  result.created = error == 0 && result.status == KeyFileStatus::Ok;
  return result;
}

}  // namespace platform::crypto
