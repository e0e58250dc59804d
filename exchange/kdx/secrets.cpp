/*
 * Turns secrets into the form the archive carries and back. Sealing asks for the workstation key
 * with create set, while opening only looks for one, and both report a missing key in their
 * result. Token text that is already sealed passes through untouched, other token text is brought
 * to plain and then sealed; passwords are hashed instead. Nothing is kept between calls.
 */
#include "exchange/kdx/secrets.h"

#include "base/scrambler/scrambler.h"
#include "base/settings/secretkey.h"
#include "database/folder/supervisor.h"
#include "platform/crypto/secret.h"

namespace kdx {

namespace {

std::optional<platform::crypto::SecretKey> ProgramKey(bool create) {
  platform::crypto::SecretKey key{};
  if (!GetProgramSecretKey(key, create)) return std::nullopt;
  return key;
}

}  // namespace

std::optional<std::string> SealForArchive(std::string_view plain) {
  if (plain.empty()) return std::string();
  const auto key = ProgramKey(true);
  if (!key) return std::nullopt;
  std::string sealed = platform::crypto::SealSecret(plain, *key);
  // The plain text is not empty here, so an empty result means the sealing failed; returned as it
  // is, it would pass for an empty secret.
  if (sealed.empty()) return std::nullopt;
  return sealed;
}

SealedValue OpenArchiveSecret(std::string_view stored, bool archiveSealed) {
  SealedValue value;
  value.stored = std::string(stored);
  if (stored.empty()) return value;
  if (!archiveSealed || !platform::crypto::IsSealedSecret(stored)) {
    value.plain = std::string(stored);
    return value;
  }
  if (const auto key = ProgramKey(false)) {
    if (auto plain = platform::crypto::OpenSealedSecret(stored, *key)) {
      value.plain = std::move(*plain);
      return value;
    }
  }
  value.unreadable = true;
  return value;
}

std::optional<std::string> TokenForArchive(std::string_view stored, std::uint32_t databaseSeed) {
  if (stored.empty() || platform::crypto::IsSealedSecret(stored)) return std::string(stored);
  return SealForArchive(UnscrambleString(stored, databaseSeed, false));
}

std::optional<std::string> TokenFromArchive(std::string_view archived, bool archiveSealed,
                                            std::uint32_t sourceSeed) {
  if (archived.empty() || platform::crypto::IsSealedSecret(archived)) return std::string(archived);
  // A plain value in a sealed archive is a token the writer held plain.
  const std::string plain =
      archiveSealed ? std::string(archived) : UnscrambleString(archived, sourceSeed, false);
  return SealForArchive(plain);
}

std::string PasswordForArchive(std::string_view stored) {
  // A '$' anywhere marks the salted form, so such a value is not hashed a second time.
  if (stored.empty() || stored.find('$') != std::string_view::npos) return std::string(stored);
  return HashScrambledPassword(stored);
}

SupervisorPassword SupervisorForArchive(std::string_view pwd, std::string_view s) {
  SupervisorPassword out;
  out.pwd = PasswordForArchive(pwd);
  // The mark is tested against the old pwd and then rebuilt from the new one, because a check
  // value taken over unchanged would no longer match.
  const bool loginsOff = !s.empty() && s == SupervisorCheckValue(pwd);
  if (loginsOff) out.s = SupervisorCheckValue(out.pwd);
  return out;
}

}  // namespace kdx
