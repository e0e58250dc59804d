/*
 * Opens, lists and writes PKCS #12 files with OpenSSL. Opening checks the password against the
 * file's MAC before anything is unpacked, then moves the key and certificates into owning objects
 * and checks that they belong together. Listing first tries to open the file with an empty
 * password and otherwise walks its unencrypted parts, which needs no password. OpenSSL's objects
 * are held by raw pointers here, so each path has to free what it got.
 */
#include "platform/crypto/pkcs12.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace platform::crypto {
namespace {

// Null for empty input, for more than 16 MiB and for bytes that do not decode. The caller frees
// the result.
PKCS12* ReadPkcs12(const Bytes& file) {
  if (file.empty() || file.size() > (1u << 24)) return nullptr;
  const unsigned char* p = file.data();
  return d2i_PKCS12(nullptr, &p, static_cast<long>(file.size()));
}

bool OpensWith(PKCS12* p12, const std::string& password) {
  if (PKCS12_verify_mac(p12, password.c_str(), static_cast<int>(password.size())) == 1) return true;
  // An empty password may also be stored as no password at all.
  return password.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

}  // namespace

Pkcs12Result OpenPkcs12(const Bytes& file, const std::string& password, Pkcs12Contents& out) {
  out = {};
  PKCS12* p12 = ReadPkcs12(file);
  if (!p12) return Pkcs12Result::NotPkcs12;
  if (!OpensWith(p12, password)) {
    PKCS12_free(p12);
    ERR_clear_error();
    return Pkcs12Result::WrongPassword;
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  const int parsed = PKCS12_parse(p12, password.c_str(), &key, &cert, &ca);
  // The key and certificates that were parsed out are objects of their own and outlive the
  // container.
  PKCS12_free(p12);
  ERR_clear_error();
  // The password has passed the MAC by now, so this also covers contents that could not be
  // unpacked.
  if (parsed != 1) return Pkcs12Result::WrongPassword;
  // PrivateKey takes the key over, so it is not freed here, whereas the Certificate made below
  // holds its own reference and cert must still be released.
  out.key = PrivateKey(key);
  if (cert) {
    out.certificate = Certificate(cert);
    X509_free(cert);
  }
  for (int i = 0; ca && i < sk_X509_num(ca); ++i) out.chain.emplace_back(sk_X509_value(ca, i));
  sk_X509_pop_free(ca, X509_free);
  // On NoKey, out keeps whatever was found, so callers must go by the result and not by its
  // contents.
  if (!out.key || !out.certificate || !out.key.Matches(out.certificate)) return Pkcs12Result::NoKey;
  return Pkcs12Result::Ok;
}

std::vector<Certificate> Pkcs12Certificates(const Bytes& file) {
  std::vector<Certificate> out;
  {
    Pkcs12Contents contents;
    // Any result but Ok, NoKey included, falls through to the walk over the unencrypted parts.
    if (OpenPkcs12(file, "", contents) == Pkcs12Result::Ok) {
      out.push_back(contents.certificate);
      out.insert(out.end(), contents.chain.begin(), contents.chain.end());
      return out;
    }
  }
  PKCS12* p12 = ReadPkcs12(file);
  if (!p12) return out;
  STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
  for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
    PKCS7* safe = sk_PKCS7_value(safes, i);
    if (OBJ_obj2nid(safe->type) != NID_pkcs7_data) continue;  // encrypted: needs the password
    STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(safe);
    for (int j = 0; bags && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
      const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
      if (PKCS12_SAFEBAG_get_nid(bag) != NID_certBag) continue;
      X509* cert = PKCS12_SAFEBAG_get1_cert(bag);
      if (!cert) continue;
      Certificate c(cert);
      X509_free(cert);
      // The signer's certificate carries the key's local identifier.
      if (PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID))
        out.insert(out.begin(), std::move(c));
      else
        out.push_back(std::move(c));
    }
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
  }
  sk_PKCS7_pop_free(safes, PKCS7_free);
  PKCS12_free(p12);
  ERR_clear_error();
  return out;
}

Bytes MakePkcs12(const PrivateKey& key, const Certificate& cert,
                 const std::vector<Certificate>& chain, const std::string& password,
                 bool plainCertificates) {
  STACK_OF(X509)* ca = sk_X509_new_null();
  // The stack only borrows the certificates; sk_X509_free below frees the stack and leaves them
  // alone.
  for (const Certificate& c : chain) sk_X509_push(ca, c.Get());
  // For the certificates -1 means no encryption and 0 the library's default. The 0 before it is
  // the key's, which is therefore encrypted in both cases.
  PKCS12* p12 = PKCS12_create(password.c_str(), "Kalder", key.Get(), cert.Get(), ca, 0,
                              plainCertificates ? -1 : 0, 0, 0, 0);
  sk_X509_free(ca);
  Bytes out;
  if (p12) {
    unsigned char* der = nullptr;
    const int length = i2d_PKCS12(p12, &der);
    if (length > 0) out.assign(der, der + length);
    OPENSSL_free(der);
    PKCS12_free(p12);
  }
  return out;
}

}  // namespace platform::crypto
