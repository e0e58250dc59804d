#pragma once

#include <string>
#include <vector>

#include "platform/crypto/rsa.h"
#include "platform/crypto/x509.h"

namespace platform::crypto {

// What a PKCS #12 file (.p12, .pfx) holds: the signer's certificate, its
// private key and the further certificates of its chain.
struct Pkcs12Contents {
  Certificate certificate;
  PrivateKey key;
  std::vector<Certificate> chain;
};

enum class Pkcs12Result {
  Ok,
  NotPkcs12,      // the bytes are no PKCS #12 file
  WrongPassword,  // the password does not open it
  NoKey,          // it opens but holds no key with its certificate
};

// Opens the file with the password (which may be empty).
Pkcs12Result OpenPkcs12(const Bytes& file, const std::string& password, Pkcs12Contents& out);

// The certificates a PKCS #12 file shows without its password: those stored
// unencrypted, or all of them when an empty password opens the file. The
// signer's certificate (the one bound to a key) comes first.
std::vector<Certificate> Pkcs12Certificates(const Bytes& file);

// Writes a PKCS #12 file of a key and its certificate (for the tests' stores);
// with plainCertificates the certificates are stored unencrypted.
Bytes MakePkcs12(const PrivateKey& key, const Certificate& cert,
                 const std::vector<Certificate>& chain, const std::string& password,
                 bool plainCertificates);

}  // namespace platform::crypto
