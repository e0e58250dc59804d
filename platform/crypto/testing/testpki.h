#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/rsa.h"
#include "platform/crypto/x509.h"

namespace kalder::testing {

// A key and its certificate made for a test.
struct TestIdentity {
  platform::crypto::PrivateKey key;
  platform::crypto::Certificate certificate;
};

struct TestCertificateSpec {
  // Name entries in encoded order: {"C", "PL"}, {"O", ...}, {"CN", ...}, or a
  // dotted number such as {"2.5.4.97", "VATPL-5250008198"}.
  std::vector<std::pair<std::string, std::string>> subject;
  long serial = 1;
  std::time_t notBefore = 0;  // 0: a day ago
  std::time_t notAfter = 0;   // 0: in a year
  bool authority = false;
  int bits = 2048;
};

// A self-signed certificate (issuer null) or one issued by the issuer.
TestIdentity MakeTestIdentity(const TestCertificateSpec& wanted, const TestIdentity* issuer);

// A certificate of an end entity (key usage nonRepudiation) for the public
// key given as the DER of its SubjectPublicKeyInfo, with the subject entries,
// the serial number in hexadecimal digits and the validity (0: as above),
// issued by the issuer; null when the key or the serial does not read.
platform::crypto::Certificate IssueTestCertificate(
    const platform::crypto::Bytes& publicKeyInfo,
    const std::vector<std::pair<std::string, std::string>>& subject, const std::string& serialHex,
    std::time_t notBefore, std::time_t notAfter, const TestIdentity& issuer);

// Writes the certificate as PEM; returns the path.
std::string WritePem(const platform::crypto::Certificate& cert, const std::string& path);

}  // namespace kalder::testing
