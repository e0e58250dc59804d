#pragma once

#include <memory>
#include <string>
#include <string_view>

class QPDFCryptoImpl;

// The PDF standard security handler, revision 6: AES with a 256-bit key. Its
// passwords are UTF-8, so a password with Polish letters opens the file in every
// current viewer.
namespace quorin {

class StandardSecurity {
 public:
  // An empty owner password takes the user password.
  StandardSecurity(std::string_view userPassword, std::string_view ownerPassword);
  ~StandardSecurity();

  // The /Encrypt dictionary.
  std::string Dictionary() const;
  // Encrypts the data of a string or stream in place (a random initialisation
  // vector first, then the data padded to whole blocks).
  void Encrypt(std::string& data) const;

  static constexpr int kPermissions = -4;  // everything allowed

 private:
  std::string Hash(std::string_view password, std::string_view salt, std::string_view userKey) const;
  std::string Aes(std::string_view key, std::string_view data, bool cbc, std::string iv) const;
  std::string Random(std::size_t n) const;

  std::shared_ptr<QPDFCryptoImpl> crypto_;
  std::string key_;
  std::string owner_, ownerKey_;
  std::string user_, userKey_;
  std::string perms_;
};

}  // namespace quorin
