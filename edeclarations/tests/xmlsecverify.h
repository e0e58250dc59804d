#pragma once

#include <string>

// True when the signature (the document element of the XML text) verifies
// with the key of the certificate in the PEM file, checked by libxmlsec1.
bool VerifyWithXmlsec(const std::string& xml, const std::string& certPemFile);

// The C14N 1.0 form of the document element of an XML text, by libxml2.
std::string Libxml2Canonical(const std::string& xml);

// Validates the first element child of the SOAP body of an envelope against
// the schema file; returns the body element's local name, or "" when the
// envelope is not well-formed or the element is not valid.
std::string ValidateSoapBody(const std::string& envelope, const std::string& schemaFile);

// Validates a whole document against a schema file.
bool ValidateDocument(const std::string& xml, const std::string& schemaFile);
