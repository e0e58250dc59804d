#include "database/folder/supervisor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "base/hash/base64.h"
#include "base/settings/settingsreport.h"
#include "base/scrambler/scrambler.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

// "K1": PBKDF2-HMAC-SHA256, 200000 rounds, 9 bytes of salt, 24 of hash, so
// the stored form (48 characters) and its check value (97) stay within the
// 100 characters the login code reads.
constexpr const char* kScheme = "K1$";
// The same over an older scrambled form, for data that must not carry the
// scramble itself (the transfer archive); the login rewrites it as K1.
constexpr const char* kScrambledScheme = "K1S$";
constexpr int kIterations = 200000;
constexpr std::size_t kSaltBytes = 9;
constexpr std::size_t kHashBytes = 24;

bool Pbkdf2(std::string_view password, const unsigned char* salt, std::size_t saltLength, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltLength),
                           iterations, EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

std::vector<unsigned char> DecodeBase64(std::string_view text) {
  std::vector<unsigned char> out(text.size());
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n < 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool ReadValuesFrom(const std::string& file, SupervisorValues& values) {
  using platform::win::GetPrivateProfileString;
  SupervisorValues v;
  v.name = GetPrivateProfileString("supervisor", "name", "", file);
  v.pwd = GetPrivateProfileString("supervisor", "pwd", "", file);
  v.s = GetPrivateProfileString("supervisor", "s", "", file);
  if (v.name.empty() || v.pwd.empty() || v.s.empty()) return false;
  values = v;
  return true;
}

}  // namespace

bool ReadInitialSupervisorValues(SupervisorValues& values) {
  using platform::win::JoinPath;
  return ReadValuesFrom(JoinPath(platform::win::ConfigDir(), "supervisor.ini"), values) ||
         ReadValuesFrom(JoinPath(platform::win::ProgramDir(), "supervisor.ini"), values);
}

bool WriteSupervisorValues(const std::string& folder, const SupervisorValues& values) {
  const std::string ini = platform::win::JoinPath(folder, "database.ini");
  return CheckSettingsWrite(platform::win::WritePrivateProfileString("supervisor", "name", values.name.c_str(), ini) &&
                                platform::win::WritePrivateProfileString("supervisor", "pwd", values.pwd.c_str(), ini) &&
                                platform::win::WritePrivateProfileString("supervisor", "s", values.s.c_str(), ini),
                            ini);
}

namespace {

std::string HashWithScheme(const char* scheme, std::string_view text) {
  unsigned char salt[kSaltBytes];
  unsigned char hash[kHashBytes];
  if (RAND_bytes(salt, sizeof salt) != 1 || !Pbkdf2(text, salt, sizeof salt, kIterations, hash)) return {};
  return std::string(scheme) + Base64Encode(salt, sizeof salt, false) + "$" + Base64Encode(hash, sizeof hash, false);
}

// "<salt>$<hash>" against the text.
bool MatchesHash(std::string_view rest, std::string_view text) {
  const auto cut = rest.find('$');
  if (cut == std::string_view::npos) return false;
  const auto salt = DecodeBase64(rest.substr(0, cut));
  const auto expected = DecodeBase64(rest.substr(cut + 1));
  unsigned char hash[kHashBytes];
  if (salt.size() != kSaltBytes || expected.size() != kHashBytes ||
      !Pbkdf2(text, salt.data(), salt.size(), kIterations, hash))
    return false;
  return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string HashSupervisorPassword(std::string_view password) { return HashWithScheme(kScheme, password); }

std::string HashScrambledPassword(std::string_view scrambled) {
  return HashWithScheme(kScrambledScheme, scrambled);
}

bool IsHashedPassword(std::string_view stored) { return StartsWith(stored, kScheme); }

bool VerifyStoredPassword(std::string_view stored, std::string_view typed, std::uint32_t scrambleSeed) {
  if (stored.empty()) return false;
  if (StartsWith(stored, kScrambledScheme))
    return MatchesHash(stored.substr(std::string_view(kScrambledScheme).size()),
                       ScrambleString(scrambleSeed, typed));
  if (!IsHashedPassword(stored)) return ScrambleString(scrambleSeed, typed) == stored;
  return MatchesHash(stored.substr(std::string_view(kScheme).size()), typed);
}

bool VerifySupervisorPassword(std::string_view stored, std::string_view typed) {
  return VerifyStoredPassword(stored, typed, 0);
}

std::string SupervisorCheckValue(std::string_view storedPwd) { return ScrambleString(kSupervisorCheckSeed, storedPwd); }
