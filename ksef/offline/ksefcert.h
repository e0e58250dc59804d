#pragma once

#include <cstdint>
#include <string>

#include "platform/crypto/rsa.h"
#include "platform/crypto/x509.h"

// The firm's KSeF certificates of type Offline: the issuer's proof on the
// printout of an invoice issued before it is sent (the code "KOD II"). The
// certificate is asked for through the interface in a session the user
// signs, for a key made here; the key and the certificate are kept only
// sealed under the program's secret key (as the firms' KSeF tokens), in
// table ksefcert of the main database, one row per request: NIP, prod, ref
// (the request's reference number), serial (as KSeF names it), valid_to,
// cert and pkey (both sealed; cert empty while KSeF has not issued it).

// A certificate with its key.
struct KsefOfflineCertificate {
  std::string serial;  // hexadecimal digits, as KSeF gives it
  platform::crypto::Certificate certificate;
  platform::crypto::PrivateKey key;
};

enum class KsefCertificateLookup {
  Found,
  None,        // none issued, or none valid at the time
  Unreadable,  // a row this workstation's key does not open
};

// The certificate of the NIP (10 digits) in the environment (0 production,
// 1 demo) valid at the time (seconds since 1970 UTC), the one valid longest
// when there are several. Database failures are shown and give None.
KsefCertificateLookup FindKsefOfflineCertificate(const std::string& nip, int environment,
                                                 std::int64_t at, KsefOfflineCertificate& out);

// Tells the user that a stored certificate cannot be opened because this
// workstation lacks the key file it was sealed with.
void ShowKsefCertificateKeyMissing();

// What the firm sheet says of the NIP's certificate in the environment:
// "Certyfikat KSeF do faktur offline ważny do 31.12.2028", that it is
// awaited, or empty for none.
std::string DescribeKsefOfflineCertificate(const std::string& nip, int environment);

// Asks KSeF for a certificate of type Offline for the NIP in the environment
// in a session the user signs: the data of the request, a new RSA key of
// 2048 bits, its PKCS #10 request, KSeF's verdict and the certificate, kept
// sealed. A request KSeF has not decided yet is kept with its key and taken
// up again by the next call. True when a certificate was stored; every
// failure is told.
bool EnrollKsefOfflineCertificate(std::uint8_t environment, const std::string& nip);
