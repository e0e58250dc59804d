#include "platform/crypto/x509.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::crypto {
namespace {

struct NameKey {
  int nid;
  const char* key;
};

// The keys of the X.500 name string; other attributes go as "OID.n.n.n".
constexpr NameKey kX500Keys[] = {
    {NID_commonName, "CN"},
    {NID_localityName, "L"},
    {NID_organizationName, "O"},
    {NID_organizationalUnitName, "OU"},
    {NID_pkcs9_emailAddress, "E"},
    {NID_countryName, "C"},
    {NID_stateOrProvinceName, "S"},
    {NID_streetAddress, "STREET"},
    {NID_title, "T"},
    {NID_givenName, "G"},
    {NID_initials, "I"},
    {NID_surname, "SN"},
    {NID_domainComponent, "DC"},
    {NID_serialNumber, "SERIALNUMBER"},
    {NID_postalCode, "PostalCode"},
    {NID_description, "Description"},
};

std::string X500Key(const ASN1_OBJECT* object) {
  const int nid = OBJ_obj2nid(object);
  for (const NameKey& k : kX500Keys)
    if (k.nid == nid) return k.key;
  char dotted[128] = "";
  OBJ_obj2txt(dotted, sizeof dotted, object, 1);
  return std::string("OID.") + dotted;
}

std::string EntryText(const X509_NAME_ENTRY* entry) {
  const ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
  unsigned char* utf8 = nullptr;
  const int length = ASN1_STRING_to_UTF8(&utf8, data);
  if (length < 0) return {};
  std::string text(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length));
  OPENSSL_free(utf8);
  return text;
}

std::string QuotedIfNeeded(const std::string& value) {
  bool quote = value.empty() || value.front() == ' ' || value.back() == ' ';
  for (char c : value)
    if (std::strchr(",+=\"<>#;\r\n", c) && c != '\0') quote = true;
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

std::string NameString(const X509_NAME* name, bool reversed) {
  if (!name) return {};
  // Entries grouped by RDN in encoded order.
  std::vector<std::string> rdns;
  int lastSet = -1;
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    std::string part =
        X500Key(X509_NAME_ENTRY_get_object(entry)) + "=" + QuotedIfNeeded(EntryText(entry));
    const int set = X509_NAME_ENTRY_set(entry);
    if (set == lastSet && !rdns.empty())
      rdns.back() += " + " + part;
    else
      rdns.push_back(std::move(part));
    lastSet = set;
  }
  if (reversed) std::reverse(rdns.begin(), rdns.end());
  std::string out;
  for (const std::string& rdn : rdns) {
    if (!out.empty()) out += ", ";
    out += rdn;
  }
  return out;
}

std::string DisplayName(const X509_NAME* name) {
  if (!name) return {};
  for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName,
                  NID_pkcs9_emailAddress}) {
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index >= 0) return EntryText(X509_NAME_get_entry(name, index));
  }
  if (X509_NAME_entry_count(name) > 0) return EntryText(X509_NAME_get_entry(name, 0));
  return {};
}

std::time_t AsTime(const ASN1_TIME* time) {
  if (!time) return 0;
  std::tm tm{};
  if (ASN1_TIME_to_tm(time, &tm) != 1) return 0;
  return timegm(&tm);
}

}  // namespace

Certificate::Certificate(x509_st* cert) {
  if (cert) {
    X509_up_ref(cert);
    cert_.reset(cert, X509_free);
  }
}

Certificate Certificate::FromBytes(const void* data, std::size_t length) {
  if (!data || length == 0 || length > (1u << 26)) return {};
  const auto* bytes = static_cast<const unsigned char*>(data);
  X509* cert = nullptr;
  static constexpr char kPem[] = "-----BEGIN";
  const std::string_view text(static_cast<const char*>(data), length);
  if (text.find(kPem) != std::string_view::npos) {
    BIO* bio = BIO_new_mem_buf(data, static_cast<int>(length));
    if (bio) {
      cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
    }
  } else {
    const unsigned char* p = bytes;
    cert = d2i_X509(nullptr, &p, static_cast<long>(length));
  }
  Certificate result;
  if (cert) result.cert_.reset(cert, X509_free);
  return result;
}

Certificate Certificate::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(bytes.data(), bytes.size());
}

Bytes Certificate::Der() const {
  if (!cert_) return {};
  unsigned char* der = nullptr;
  const int length = i2d_X509(cert_.get(), &der);
  if (length <= 0) return {};
  Bytes out(der, der + length);
  OPENSSL_free(der);
  return out;
}

std::string Certificate::SubjectName(bool reversed) const {
  return cert_ ? NameString(X509_get_subject_name(cert_.get()), reversed) : std::string();
}

std::string Certificate::IssuerName(bool reversed) const {
  return cert_ ? NameString(X509_get_issuer_name(cert_.get()), reversed) : std::string();
}

std::string Certificate::SubjectDisplayName() const {
  return cert_ ? DisplayName(X509_get_subject_name(cert_.get())) : std::string();
}

std::string Certificate::IssuerDisplayName() const {
  return cert_ ? DisplayName(X509_get_issuer_name(cert_.get())) : std::string();
}

namespace {

std::string SerialText(x509_st* cert, bool hex) {
  if (!cert) return {};
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
  if (!bn) return {};
  BN_set_negative(bn, 0);
  char* text = hex ? BN_bn2hex(bn) : BN_bn2dec(bn);
  std::string out = text ? text : "";
  OPENSSL_free(text);
  BN_free(bn);
  // BN_bn2hex writes whole bytes ("0A" for 10).
  if (hex && out.size() > 1 && out[0] == '0') out.erase(0, 1);
  return out;
}

}  // namespace

std::string Certificate::SerialDecimal() const { return SerialText(cert_.get(), false); }

std::string Certificate::SerialHex() const { return SerialText(cert_.get(), true); }

std::time_t Certificate::NotBefore() const {
  return cert_ ? AsTime(X509_get0_notBefore(cert_.get())) : 0;
}

std::time_t Certificate::NotAfter() const {
  return cert_ ? AsTime(X509_get0_notAfter(cert_.get())) : 0;
}

bool Certificate::IsValidAt(std::time_t when) const {
  return cert_ && NotBefore() <= when && when <= NotAfter();
}

bool Certificate::SameAs(const Certificate& other) const {
  return cert_ && other.cert_ && X509_cmp(cert_.get(), other.cert_.get()) == 0;
}

bool Certificate::HasRsaPublicKey() const {
  EVP_PKEY* key = PublicKey();
  const bool rsa = key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA;
  EVP_PKEY_free(key);
  return rsa;
}

evp_pkey_st* Certificate::PublicKey() const {
  return cert_ ? X509_get_pubkey(cert_.get()) : nullptr;
}

std::vector<Certificate> LoadCertificatesInFolder(const std::string& folder) {
  std::vector<Certificate> out;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return out;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    Certificate cert = Certificate::FromFile(file.string());
    if (cert) out.push_back(std::move(cert));
  }
  return out;
}

ChainResult VerifyCertificateChain(const Certificate& cert,
                                   const std::vector<Certificate>& intermediates,
                                   const std::string& rootsFolder, std::time_t when) {
  ChainResult result;
  if (!cert) return result;
  const std::vector<Certificate> roots = LoadCertificatesInFolder(rootsFolder);
  if (roots.empty()) {
    result.error = "no roots";
    return result;
  }
  X509_STORE* store = X509_STORE_new();
  STACK_OF(X509)* untrusted = sk_X509_new_null();
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  if (store && untrusted && ctx) {
    for (const Certificate& root : roots) X509_STORE_add_cert(store, root.Get());
    for (const Certificate& c : intermediates) sk_X509_push(untrusted, c.Get());
    if (X509_STORE_CTX_init(ctx, store, cert.Get(), untrusted) == 1) {
      X509_STORE_CTX_set_time(ctx, 0, when);
      const int ok = X509_verify_cert(ctx);
      const int error = X509_STORE_CTX_get_error(ctx);
      if (ok == 1) {
        result.check = ChainCheck::Trusted;
        STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx);
        if (chain && sk_X509_num(chain) > 0)
          result.root = Certificate(sk_X509_value(chain, sk_X509_num(chain) - 1));
      } else {
        result.error = X509_verify_cert_error_string(error);
        const bool noIssuer = error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY ||
                              error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT ||
                              error == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN ||
                              error == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT;
        result.check = noIssuer ? ChainCheck::NotBuilt : ChainCheck::Failed;
      }
    }
  }
  X509_STORE_CTX_free(ctx);
  sk_X509_free(untrusted);
  X509_STORE_free(store);
  return result;
}

}  // namespace platform::crypto
