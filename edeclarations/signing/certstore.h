#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/rsa.h"
#include "platform/crypto/x509.h"

// One certificate of the user's store (a PKCS #12 file in CertificateStoreFolder)
// or of a signature card (file empty).
struct SigningCertificate {
  std::string file;
  platform::crypto::Certificate certificate;
  std::vector<platform::crypto::Certificate> chain;
  std::string subject;  // simple display names, at most 128 characters
  std::string issuer;
};

// The certificates of the store whose certificate can be read without the PIN
// (stored unencrypted, or a certificate file of the same base name beside it:
// .crt, .cer or .pem), in file-name order.
std::vector<SigningCertificate> ListStoreCertificates();
SigningCertificate DescribeCertificate(const platform::crypto::Certificate& cert);

// 1 when the chain is trusted and ends in one of the three qualified roots, -1
// when it breaks or ends elsewhere, 0 when it cannot be built.
int CheckQualifiedRoot(const platform::crypto::Certificate& cert,
                       const std::vector<platform::crypto::Certificate>& chain, bool report);

// The key kept in [Settings] "Cert": issuer, " #", decimal serial number.
std::string CertificateSettingKey(const SigningCertificate& cert);
// The entry the certificate dialog selects first for the stored key: the one
// of that key, else (an older setting) the one whose "subject (issuer)" it
// is, else the first.
int PreselectedCertificate(const std::vector<SigningCertificate>& list, std::string_view setting);

// The certificate dialog: shows the candidates, returns the chosen index and
// the PIN typed (the dialog checks a PIN with CheckCertificatePin). The UI
// installs it; without one the choice is cancelled.
using CertificateChooser = std::function<bool(const std::vector<SigningCertificate>& candidates,
                                              bool pinNow, int& index, std::string& pin)>;
CertificateChooser SetCertificateChooser(CertificateChooser chooser);

// The PIN dialog of a card or store certificate: shows the certificate (with
// the warning when it is not known to be qualified) and asks until check
// accepts the PIN; false when cancelled. The UI installs it.
using PinAsker =
    std::function<bool(const SigningCertificate& cert, bool knownQualified,
                       const std::function<bool(const std::string& pin)>& check, std::string& pin)>;
PinAsker SetPinAsker(PinAsker asker);
bool AskPin(const SigningCertificate& cert, bool knownQualified,
            const std::function<bool(const std::string& pin)>& check, std::string& pin);

// Lets the user choose a store certificate valid now (qualified only, when
// asked); the PIN typed comes back in pin. Null when none or cancelled.
std::optional<SigningCertificate> ChooseSigningCertificate(std::string& pin, bool pinNow,
                                                           bool qualifiedOnly);
// The checks of the certificate dialog's OK: PIN length, a PIN required now,
// and a trial signature with a given PIN. False (told) when the dialog stays.
bool CheckCertificatePin(const SigningCertificate& cert, const std::string& pin, bool pinNow);

// The certificate's private key, opened with the PIN (asked for when the
// empty PIN does not open it); null when it cannot be had (told).
platform::crypto::PrivateKey AcquireCertificateProvider(const SigningCertificate& cert,
                                                        const std::string& pin);
// Base64 of the RSA SHA-256 signature of the data; empty when it fails (told).
std::string SignWithCsp(std::string_view data, const platform::crypto::PrivateKey& key);
// Base64 of the SHA-256 digest.
std::string Base64Sha256(std::string_view data);
// "Błąd nr %lx/%s:\n%s" with the tag ("DSIG" for none).
void ReportCryptoError(const char* tag, unsigned long code, const std::string& text);
