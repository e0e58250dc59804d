#include "docgen/pdf/pdfsecurity.h"

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include "docgen/pdf/pdfsyntax.h"

namespace quorin {
namespace {

constexpr std::size_t kMaxPasswordBytes = 127;

std::string_view Truncated(std::string_view password) {
  return password.substr(0, kMaxPasswordBytes);
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

StandardSecurity::StandardSecurity(std::string_view userPassword, std::string_view ownerPassword)
    : crypto_(QPDFCryptoProvider::getImpl()) {
  std::string_view user = Truncated(userPassword);
  std::string_view owner = Truncated(ownerPassword.empty() ? userPassword : ownerPassword);
  key_ = Random(32);
  const std::string zeroIv(16, '\0');

  std::string validationSalt = Random(8), keySalt = Random(8);
  user_ = Hash(user, validationSalt, {}) + validationSalt + keySalt;
  userKey_ = Aes(Hash(user, keySalt, {}), key_, true, zeroIv);

  validationSalt = Random(8);
  keySalt = Random(8);
  owner_ = Hash(owner, validationSalt, user_) + validationSalt + keySalt;
  ownerKey_ = Aes(Hash(owner, keySalt, user_), key_, true, zeroIv);

  std::string perms;
  unsigned p = static_cast<unsigned>(kPermissions);
  for (int i = 0; i < 4; ++i) perms += static_cast<char>((p >> (8 * i)) & 0xFF);
  perms += std::string(4, '\xFF');
  perms += "Tadb";
  perms += Random(4);
  perms_ = Aes(key_, perms, false, zeroIv);
}

StandardSecurity::~StandardSecurity() = default;

std::string StandardSecurity::Random(std::size_t n) const {
  std::string out(n, '\0');
  crypto_->provideRandomData(reinterpret_cast<unsigned char*>(out.data()), n);
  return out;
}

// AES of whole blocks (no padding), CBC from iv or ECB.
std::string StandardSecurity::Aes(std::string_view key, std::string_view data, bool cbc,
                                  std::string iv) const {
  std::string out(data.size(), '\0');
  crypto_->rijndael_init(true, Bytes(key), key.size(), cbc,
                         reinterpret_cast<unsigned char*>(iv.data()));
  unsigned char in[16];
  for (std::size_t i = 0; i + 16 <= data.size(); i += 16) {
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(i),
              data.begin() + static_cast<std::ptrdiff_t>(i + 16), in);
    crypto_->rijndael_process(in, reinterpret_cast<unsigned char*>(out.data() + i));
  }
  crypto_->rijndael_finalize();
  return out;
}

// The password hash of revision 6: SHA-256 of password, salt and user key, then
// rounds of AES-128 and SHA-256/384/512 until the last byte allows a stop.
std::string StandardSecurity::Hash(std::string_view password, std::string_view salt,
                                   std::string_view userKey) const {
  auto sha = [this](int bits, std::string_view data) {
    crypto_->SHA2_init(bits);
    crypto_->SHA2_update(Bytes(data), data.size());
    crypto_->SHA2_finalize();
    return crypto_->SHA2_digest();
  };
  std::string k = sha(256, std::string(password) + std::string(salt) + std::string(userKey));
  for (int rounds = 1;; ++rounds) {
    std::string block = std::string(password) + k + std::string(userKey);
    std::string k1;
    k1.reserve(block.size() * 64);
    for (int i = 0; i < 64; ++i) k1 += block;
    std::string e = Aes(std::string_view(k).substr(0, 16), k1, true, k.substr(16, 16));
    int sum = 0;
    for (int i = 0; i < 16; ++i) sum += static_cast<unsigned char>(e[i]);
    static const int kBits[] = {256, 384, 512};
    k = sha(kBits[sum % 3], e);
    if (rounds >= 64 && static_cast<unsigned char>(e.back()) <= rounds - 32) break;
  }
  return k.substr(0, 32);
}

std::string StandardSecurity::Dictionary() const {
  std::string out =
      "<< /Filter /Standard /V 5 /R 6 /Length 256 /CF << /StdCF << /AuthEvent /DocOpen "
      "/CFM /AESV3 /Length 32 >> >> /StmF /StdCF /StrF /StdCF /P ";
  out += std::to_string(kPermissions);
  out += "\n/O ";
  AppendHex(out, owner_);
  out += "\n/U ";
  AppendHex(out, user_);
  out += "\n/OE ";
  AppendHex(out, ownerKey_);
  out += "\n/UE ";
  AppendHex(out, userKey_);
  out += "\n/Perms ";
  AppendHex(out, perms_);
  out += " >>";
  return out;
}

void StandardSecurity::Encrypt(std::string& data) const {
  std::string iv = Random(16);
  std::size_t pad = 16 - data.size() % 16;
  data.append(pad, static_cast<char>(pad));
  data = iv + Aes(key_, data, true, iv);
}

}  // namespace quorin
