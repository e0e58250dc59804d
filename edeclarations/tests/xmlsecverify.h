#pragma once

#include <string>

// True when the signature (the document element of the XML text) verifies
// with the key of the certificate in the PEM file, checked by libxmlsec1.
bool VerifyWithXmlsec(const std::string& xml, const std::string& certPemFile);

// The C14N 1.0 form of the document element of an XML text, by libxml2.
std::string Libxml2Canonical(const std::string& xml);
