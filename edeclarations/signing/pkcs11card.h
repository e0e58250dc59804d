#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/crypto/x509.h"

// Signature cards through their PKCS #11 (Cryptoki) libraries. The library of
// the chosen kind ([Settings] "Cryptoki": 1 to 8 the libraries of the menu,
// their absolute paths installation settings; -1 a library file the user
// chose, [Settings] "CryptokiPath"; 0 the certificate store) is loaded by its
// absolute path only. One card context serves the whole process.

// The library path of a kind; empty when unknown or not an absolute path.
std::string CryptokiLibraryPath(int kind);
// The menu commands 42368 to 42377: loads the library of the kind and makes it
// current (told either way).
bool SelectCryptokiLibrary(int kind);
// Prepares the card for one signing: a token, a valid certificate and its PIN.
bool OpenSignatureCard();
// Closes the session and forgets certificate and PIN; the library stays loaded.
void CloseSignatureCard();
// Unloads the library (at exit, or when another kind is chosen).
void UnloadSignatureCard();
// The card's certificate between OpenSignatureCard and CloseSignatureCard.
platform::crypto::Certificate SignatureCardCertificate();
// Base64 of the card's PKCS #1 v1.5 signature of SHA-256 of the data (in the
// card's own big-endian order); empty after a failure that was told.
std::string CardSignText(std::string_view data);
// The name of a PKCS #11 return value ("PIN INCORRECT"), "#<hex>" for others.
std::string CkrErrorName(unsigned long rv);
// What the last opening tried, for the support mail.
const std::string& SignatureCardDiagnostics();

// Which tokens are signature cards: the two profiles known by maker and
// label, otherwise write-protected tokens.
bool IsSignatureToken(const std::string& manufacturer, const std::string& label,
                      bool writeProtected);
using TokenRule = std::function<bool(const std::string& manufacturer, const std::string& label,
                                     bool writeProtected)>;
// Replaces the rule (a test token of another maker); returns the old one.
TokenRule SetTokenRule(TokenRule rule);

// The file dialog of "inna biblioteka Cryptoki...": the stored path (or
// "*.so") in, the chosen absolute path out; false when cancelled. The UI
// installs it.
using CryptokiFileChooser = std::function<bool(std::string& path)>;
CryptokiFileChooser SetCryptokiFileChooser(CryptokiFileChooser chooser);

// Whether Ctrl is held now (the support mail after a failed search); the UI
// installs it.
using CtrlHeldSource = std::function<bool()>;
CtrlHeldSource SetCtrlHeldSource(CtrlHeldSource source);
