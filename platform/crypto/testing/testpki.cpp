/*
 * Builds throwaway keys and X.509 certificates with OpenSSL, either a whole identity with a fresh
 * RSA key or a certificate for a public key that the caller brings. Both ways fill in the serial,
 * validity, subject, issuer name and public key first, then the extensions, and sign last, because
 * the signature covers everything before it. The helpers change the unsigned certificate in place.
 */
#include "platform/crypto/testing/testpki.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace kalder::testing {

using platform::crypto::Certificate;
using platform::crypto::PrivateKey;

namespace {

// The context lets values such as "hash" and "keyid:always" be worked out from the two
// certificates, so the public key must be set before this is called. X509_add_ext stores a copy,
// hence the free.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext) {
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
}

void SetSubject(X509* cert, const std::vector<std::pair<std::string, std::string>>& subject) {
  X509_NAME* name = X509_get_subject_name(cert);
  for (const auto& [field, value] : subject) {
    const int nid = OBJ_txt2nid(field.c_str());
    // A known identifier gives OpenSSL's shared object, while OBJ_txt2obj allocates a new one from
    // dotted digits; only the latter is freed below.
    ASN1_OBJECT* object = nid != NID_undef ? OBJ_nid2obj(nid) : OBJ_txt2obj(field.c_str(), 1);
    // Position -1 with set 0 appends each entry as a name part of its own, which keeps the
    // caller's order; length -1 takes the value up to its terminating zero.
    X509_NAME_add_entry_by_OBJ(name, object, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
    if (nid == NID_undef) ASN1_OBJECT_free(object);
  }
}

void SetValidity(X509* cert, std::time_t notBefore, std::time_t notAfter) {
  const std::time_t now = std::time(nullptr);
  ASN1_TIME_set(X509_getm_notBefore(cert), notBefore ? notBefore : now - 86400);
  ASN1_TIME_set(X509_getm_notAfter(cert), notAfter ? notAfter : now + 365 * 86400);
}

}  // namespace

Certificate IssueTestCertificate(const platform::crypto::Bytes& publicKeyInfo,
                                 const std::vector<std::pair<std::string, std::string>>& subject,
                                 const std::string& serialHex, std::time_t notBefore,
                                 std::time_t notAfter, const TestIdentity& issuer) {
  const unsigned char* p = publicKeyInfo.data();
  EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, static_cast<long>(publicKeyInfo.size()));
  BIGNUM* serial = nullptr;
  // When the key does not parse, the serial is never read and stays null; both free functions
  // accept null.
  if (!key || !BN_hex2bn(&serial, serialHex.c_str())) {
    EVP_PKEY_free(key);
    BN_free(serial);
    return {};
  }
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert));
  BN_free(serial);
  SetValidity(cert, notBefore, notAfter);
  SetSubject(cert, subject);
  X509* issuerCert = issuer.certificate.Get();
  X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
  X509_set_pubkey(cert, key);
  // X509_set_pubkey took its own reference, so the local one can go.
  EVP_PKEY_free(key);
  AddExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert, issuerCert, NID_key_usage, "critical,nonRepudiation");
  AddExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
  X509_sign(cert, issuer.key.Get(), EVP_sha256());
  Certificate out(cert);
  X509_free(cert);
  return out;
}

TestIdentity MakeTestIdentity(const TestCertificateSpec& wanted, const TestIdentity* issuer) {
  TestIdentity out;
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(wanted.bits));
  out.key = PrivateKey(key);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), wanted.serial);
  SetValidity(cert, wanted.notBefore, wanted.notAfter);
  SetSubject(cert, wanted.subject);
  // A self-signed certificate is its own issuer, so its subject must already be set when the
  // issuer name is copied from it on the next line.
  X509* issuerCert = issuer ? issuer->certificate.Get() : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
  X509_set_pubkey(cert, key);
  AddExtension(cert, issuerCert, NID_basic_constraints,
               wanted.authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(cert, issuerCert, NID_key_usage,
               wanted.authority ? "critical,keyCertSign,cRLSign" : "critical,nonRepudiation");
  // The "keyid:always" of a certificate issued later copies this identifier from its issuer, and
  // cannot be built if the issuer has none.
  AddExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
  if (issuer) AddExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
  X509_sign(cert, issuer ? issuer->key.Get() : key, EVP_sha256());
  out.certificate = Certificate(cert);
  X509_free(cert);
  return out;
}

std::string WritePem(const Certificate& cert, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    PEM_write_X509(f, cert.Get());
    std::fclose(f);
  }
  return path;
}

}  // namespace kalder::testing
