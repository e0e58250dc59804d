#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/xml/xmlelemref.h"
#include "platform/crypto/x509.h"

// Who signs: the certificate and the signing of bytes (Base64 of an RSA
// SHA-256 PKCS #1 v1.5 signature, empty after a failure that was told).
struct XadesSigner {
  platform::crypto::Certificate certificate;
  std::function<std::string(std::string_view data)> sign;
};

// The enveloping XAdES-BES signature of a copy of the document, with the XML
// declaration; empty when signing failed. The caller's tree is not changed.
std::string BuildXadesSignature(const XmlElemRef& root, const XadesSigner& signer);

// Signs with the certificate store or, when [Settings] "Cryptoki" is not 0,
// with the signature card; empty when cancelled or failed (told).
std::string SignXmlXades(const XmlElemRef& root, bool qualifiedOnly);

// The main menu's signing test: signs an empty element twice with the
// certificate store or the card, as a series would, and tells how it went.
// A cancelled choice or a card that did not open ends it silently.
void RunSigningTest();
