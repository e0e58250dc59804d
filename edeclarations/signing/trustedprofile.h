#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/xml/xmlelemref.h"

// Signing with the government trusted profile: the document goes to a file in
// the user's documents folder, the user has the signer page sign it and gives
// back the signed file, which must hold the same document.

// The kinds of signature the user chooses between.
inline constexpr int kSignQualified = 0;
inline constexpr int kSignTrustedProfile = 1;

// The choice dialog: the prompt and the preselected kind in, the chosen kind
// out; false when cancelled. The UI installs it.
using SignatureTypeAsker = std::function<bool(const std::string& prompt, int& kind)>;
SignatureTypeAsker SetSignatureTypeAsker(SignatureTypeAsker asker);
// 0 qualified certificate (or company seal), 1 trusted profile, -1 cancelled;
// the choice is kept as the registry value "Type" of the key "Signature".
int ChooseSignatureType(std::string_view prompt);

// What the signing dialog shows and how it checks the file the user gives.
enum class SignedFileCheck { Accepted, TryAgain, Failed };
struct TrustedProfileRequest {
  std::string writtenPath;  // the document to sign (dragged or chosen on the page)
  std::string signedPath;   // proposed; the user's choice comes back
  // The check of OK: TryAgain keeps the dialog open ("Nie ma takiego pliku",
  // another document), Failed ends it; told either way.
  std::function<SignedFileCheck(const std::string& signedPath)> check;
};
// The dialog; true when it ended with an accepted file. The UI installs it.
using TrustedProfileDialog = std::function<bool(TrustedProfileRequest& request)>;
TrustedProfileDialog SetTrustedProfileDialog(TrustedProfileDialog dialog);

// The signer page of the trusted profile: "https://" + the host setting +
// the upload path; "Nie udało się otworzyć strony MF" when it cannot be opened.
std::string TrustedProfileSignerAddress();
bool OpenTrustedProfileSigner();

// Checks a signed file against the document: the file's root without its
// ds:Signature must equal the document (DescribeXmlMismatch). On acceptance
// the file's own bytes come back, as signed.
SignedFileCheck CheckSignedFile(const std::string& path, const XmlElemRef& document,
                                std::string_view fileName, std::string& signedText);

// The signed document as the signer page made it, or "" when cancelled or
// failed (told). fileName names the exchange file ("InitUpload.xml"). The
// exchange file never outlives the call; the signed file is deleted once read
// and its place proposed next time.
std::string SignWithTrustedProfile(const XmlElemRef& root, std::string_view fileName);
