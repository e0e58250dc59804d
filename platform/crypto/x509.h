#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/random.h"

struct x509_st;
struct evp_pkey_st;

namespace platform::crypto {

// An X.509 certificate (shared, immutable). Names are given in the string
// forms the signing code writes: the X.500 form "C=PL, O=..., CN=..." (RDNs in
// their encoded order; reversed gives "CN=..., O=..., C=PL"), with the short
// keys CN, L, O, OU, E, C, S, STREET, T, G, I, SN, DC, SERIALNUMBER,
// PostalCode and Description, other attributes as "OID.<dotted number>",
// several values of one RDN joined with " + ", and a value in double quotes
// (inner quotes doubled) when it is empty, has a blank at either end or holds
// one of , + = " < > # ; or a line break.
class Certificate {
 public:
  Certificate() = default;
  // Takes one reference of the certificate.
  explicit Certificate(x509_st* cert);

  // DER bytes, or PEM text ("-----BEGIN CERTIFICATE-----"); null when neither.
  static Certificate FromBytes(const void* data, std::size_t length);
  static Certificate FromFile(const std::string& path);

  bool IsNull() const { return !cert_; }
  explicit operator bool() const { return cert_ != nullptr; }
  x509_st* Get() const { return cert_.get(); }

  Bytes Der() const;
  std::string SubjectName(bool reversed = false) const;
  std::string IssuerName(bool reversed = false) const;
  // The simple display name: the first common name, else organisational unit,
  // organisation or e-mail address; else the first value of the name.
  std::string SubjectDisplayName() const;
  std::string IssuerDisplayName() const;
  // The serial number as an unsigned decimal integer.
  std::string SerialDecimal() const;
  // The serial number in upper-case hexadecimal digits, without leading zeros.
  std::string SerialHex() const;
  std::time_t NotBefore() const;
  std::time_t NotAfter() const;
  bool IsValidAt(std::time_t when) const;
  bool SameAs(const Certificate& other) const;
  // True when the certificate carries an RSA public key.
  bool HasRsaPublicKey() const;
  // The public key (one more reference; the caller frees it), null when none.
  evp_pkey_st* PublicKey() const;

 private:
  std::shared_ptr<x509_st> cert_;
};

// Result of checking a certificate against the qualified roots.
enum class ChainCheck {
  NotBuilt = 0,  // no issuer found on the way to a root, or no roots folder
  Trusted = 1,   // a trusted chain to a self-signed root of the folder
  Failed = -1,   // the chain breaks (signature, dates, use) or is refused
};

struct ChainResult {
  ChainCheck check = ChainCheck::NotBuilt;
  Certificate root;  // the last certificate of a trusted chain
  std::string error;
};

// Builds the chain of cert against the roots in the folder (every file of a
// certificate in PEM or DER form is a trusted root; intermediates may lie
// there too), with intermediates taken also from the given list, checking
// at the moment given.
ChainResult VerifyCertificateChain(const Certificate& cert,
                                   const std::vector<Certificate>& intermediates,
                                   const std::string& rootsFolder, std::time_t when);

// Every certificate of a folder (files that do not hold one are skipped).
std::vector<Certificate> LoadCertificatesInFolder(const std::string& folder);

}  // namespace platform::crypto
