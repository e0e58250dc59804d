#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

// Secrets that the program must store and use again later (bearer tokens of
// web services) are sealed with AES-256-GCM under a key kept outside the
// program and outside the data it stores: a file of 32 random bytes.
inline constexpr std::size_t kSecretKeySize = 32;
using SecretKey = std::array<std::uint8_t, kSecretKeySize>;

// The sealed form is text: the marker "$AG1$" and the Base64 of a random
// 12-byte nonce, the cipher text and the 16-byte tag. The same plain text
// seals differently every time. Empty only when the random source fails.
std::string SealSecret(std::string_view plain, const SecretKey& key);

// The plain text of a sealed form; nothing when the text is not a sealed
// form, is damaged or was sealed under another key.
std::optional<std::string> OpenSealedSecret(std::string_view sealed, const SecretKey& key);

// Whether the text has the form SealSecret writes (says nothing of its key).
bool IsSealedSecret(std::string_view text);

// Reading the key file.
enum class KeyFileStatus {
  Ok,       // read (or made and read)
  Missing,  // no file and create not asked
  Damaged,  // not a regular file of exactly 32 bytes
  Failed,   // a system error, its number in error
};
struct KeyFileResult {
  KeyFileStatus status = KeyFileStatus::Failed;
  int error = 0;         // errno for Failed
  bool created = false;  // made by this call
};

// Reads the key from the file. With create, a missing file is made first: 32
// bytes of the system's random source written to a private temporary file of
// mode 0600 in the same folder (made when missing), synced and linked into
// place only when no file has appeared there meanwhile, so two programs
// starting at once end up with one key.
KeyFileResult LoadSecretKeyFile(const std::string& path, bool create, SecretKey& key);

}  // namespace platform::crypto
