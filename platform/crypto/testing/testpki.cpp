#include "platform/crypto/testing/testpki.h"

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

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext) {
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
}

}  // namespace

TestIdentity MakeTestIdentity(const TestCertificateSpec& wanted, const TestIdentity* issuer) {
  TestIdentity out;
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(wanted.bits));
  out.key = PrivateKey(key);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), wanted.serial);
  const std::time_t now = std::time(nullptr);
  ASN1_TIME_set(X509_getm_notBefore(cert), wanted.notBefore ? wanted.notBefore : now - 86400);
  ASN1_TIME_set(X509_getm_notAfter(cert), wanted.notAfter ? wanted.notAfter : now + 365 * 86400);
  X509_NAME* name = X509_get_subject_name(cert);
  for (const auto& [field, value] : wanted.subject) {
    const int nid = OBJ_txt2nid(field.c_str());
    ASN1_OBJECT* object = nid != NID_undef ? OBJ_nid2obj(nid) : OBJ_txt2obj(field.c_str(), 1);
    X509_NAME_add_entry_by_OBJ(name, object, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
    if (nid == NID_undef) ASN1_OBJECT_free(object);
  }
  X509* issuerCert = issuer ? issuer->certificate.Get() : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
  X509_set_pubkey(cert, key);
  AddExtension(cert, issuerCert, NID_basic_constraints,
               wanted.authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(cert, issuerCert, NID_key_usage,
               wanted.authority ? "critical,keyCertSign,cRLSign" : "critical,nonRepudiation");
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
