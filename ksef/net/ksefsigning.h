#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/xml/xmlelemref.h"

// Signing a request to KSeF (opening a signed session, the batch's
// InitRequest): the user is asked how to sign with the prompt, and the
// document is signed; fileName names the exchange file of the trusted
// profile. The signed text, empty when the user cancelled or signing failed
// (told). Tests install their own signer.
using KsefSigner =
    std::function<std::string(const XmlElemRef& root, std::string_view prompt,
                              std::string_view fileName)>;
KsefSigner SetKsefSigner(KsefSigner signer);
std::string SignKsefRequest(const XmlElemRef& root, std::string_view prompt,
                            std::string_view fileName);
