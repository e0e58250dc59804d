#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/rsa.h"

namespace platform::crypto {

// A PKCS #10 certification request (DER) for the key's public half, signed
// with the key (SHA-256, PKCS #1 v1.5 for RSA). The subject's entries, in
// order, are each an attribute named by its dotted number ("2.5.4.3") and its
// UTF-8 value, one entry per RDN. Empty on failure (an unknown number, an
// empty value, a key that cannot sign).
Bytes MakeCertificateRequest(const PrivateKey& key,
                             const std::vector<std::pair<std::string, std::string>>& subject);

// The subject entries of a request whose signature holds (dotted number,
// value), and its public key; false when the DER is no valid request.
bool ReadCertificateRequest(const Bytes& der,
                            std::vector<std::pair<std::string, std::string>>& subject,
                            Bytes* publicKeyInfo = nullptr);

}  // namespace platform::crypto
