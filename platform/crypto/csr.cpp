/*
 * Builds and reads certification requests with OpenSSL. Building collects the subject entries in a
 * name, puts name and public key into the request and signs last, because the signature covers
 * both. Reading goes the other way and hands out the subject and key only after the request's
 * signature has been verified with the key it carries. Both clear OpenSSL's error queue before
 * returning, so a caller learns of success or failure only from the result.
 */
#include "platform/crypto/csr.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <memory>

namespace platform::crypto {
namespace {

using Request = std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)>;
using Name = std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)>;

}  // namespace

Bytes MakeCertificateRequest(const PrivateKey& key,
                             const std::vector<std::pair<std::string, std::string>>& subject) {
  if (!key || subject.empty()) return {};
  Request req(X509_REQ_new(), X509_REQ_free);
  Name name(X509_NAME_new(), X509_NAME_free);
  bool ok = req && name && X509_REQ_set_version(req.get(), 0) == 1;
  // One failed entry makes ok false, after which object stays null for the remaining turns and
  // nothing is signed.
  for (const auto& [oid, value] : subject) {
    // The 1 accepts dotted numbers only, not names such as "CN".
    ASN1_OBJECT* object = ok && !value.empty() ? OBJ_txt2obj(oid.c_str(), 1) : nullptr;
    // Position -1 with set 0 appends the entry as an RDN of its own, which keeps the caller's
    // order.
    ok = object && X509_NAME_add_entry_by_OBJ(name.get(), object, MBSTRING_UTF8,
                                              reinterpret_cast<const unsigned char*>(value.data()),
                                              static_cast<int>(value.size()), -1, 0) == 1;
    // The name keeps its own copy of the object, so this one is freed on each turn; null is
    // allowed.
    ASN1_OBJECT_free(object);
  }
  ok = ok && X509_REQ_set_subject_name(req.get(), name.get()) == 1 &&
       X509_REQ_set_pubkey(req.get(), key.Get()) == 1 &&
       X509_REQ_sign(req.get(), key.Get(), EVP_sha256()) > 0;
  Bytes out;
  unsigned char* der = nullptr;
  // With der null, OpenSSL allocates the buffer, which is why it is released with OPENSSL_free.
  const int length = ok ? i2d_X509_REQ(req.get(), &der) : -1;
  if (length > 0) out.assign(der, der + length);
  OPENSSL_free(der);
  ERR_clear_error();
  return out;
}

bool ReadCertificateRequest(const Bytes& der,
                            std::vector<std::pair<std::string, std::string>>& subject,
                            Bytes* publicKeyInfo) {
  subject.clear();
  const unsigned char* p = der.data();
  Request req(der.empty() ? nullptr : d2i_X509_REQ(nullptr, &p, static_cast<long>(der.size())),
              X509_REQ_free);
  // The decoder moves p past what it read; bytes left over behind the request make it invalid.
  EVP_PKEY* pub = req && p == der.data() + der.size() ? X509_REQ_get_pubkey(req.get()) : nullptr;
  const bool ok = pub && X509_REQ_verify(req.get(), pub) == 1;
  if (ok) {
    const X509_NAME* name = X509_REQ_get_subject_name(req.get());
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
      const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
      char oid[80];
      OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(entry), 1);
      unsigned char* text = nullptr;
      const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(entry));
      // A value that cannot be turned into UTF-8 is kept as an empty string, so its entry is not
      // lost.
      subject.emplace_back(oid, length >= 0 ? std::string(reinterpret_cast<char*>(text),
                                                          static_cast<std::size_t>(length))
                                            : std::string());
      OPENSSL_free(text);
    }
    // On failure publicKeyInfo is left as it was, while subject is emptied at the start.
    if (publicKeyInfo) {
      unsigned char* info = nullptr;
      const int length = i2d_PUBKEY(pub, &info);
      if (length > 0) publicKeyInfo->assign(info, info + length);
      OPENSSL_free(info);
    }
  }
  EVP_PKEY_free(pub);
  ERR_clear_error();
  return ok;
}

}  // namespace platform::crypto
