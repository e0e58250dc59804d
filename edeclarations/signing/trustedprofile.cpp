/*
 * Has an XML document signed on an external web page and takes the signed file back.
 * SignWithTrustedProfile writes the unsigned file, hands a request to the installed dialog and
 * returns the text that CheckSignedFile accepted through the request's callback. The registry
 * keeps the last signature type and the places of signed files, from which the next proposal is
 * made. Without an installed dialog or type asker the operation counts as cancelled.
 */
#include "edeclarations/signing/trustedprofile.h"

#include <filesystem>

#include "base/app/browser.h"
#include "base/app/desktop.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/registrystore.h"
#include "base/xml/xmldom.h"
#include "edeclarations/edeksettings.h"
#include "edeclarations/kit/xmlfiles.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/xmlmismatch.h"
#include "platform/win/fileupdate.h"

namespace {

constexpr std::string_view kInitUpload = "InitUpload.xml";

SignatureTypeAsker& TypeAskerSlot() {
  static SignatureTypeAsker asker;
  return asker;
}

TrustedProfileDialog& DialogSlot() {
  static TrustedProfileDialog dialog;
  return dialog;
}

std::string JoinFolder(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + std::string(name);
}

// The registry value that remembers where the signed file of this name was.
std::string SignedPathValueName(std::string_view fileName) {
  return fileName == kInitUpload ? std::string("DnldPath") : std::string(fileName);
}

// Proposes the path remembered for this file name. Otherwise it joins the name to the folder of
// "DnldPath": with "/a/b/InitUpload.xml" stored, "X.xml" gives "/a/b/X.xml". Failing that, it uses
// the downloads folder, then the documents folder.
std::string ProposedSignedPath(std::string_view fileName) {
  std::string path = GetRegistryString("ePUAP", SignedPathValueName(fileName), "");
  if (!path.empty()) return path;
  std::string folder;
  if (fileName != kInitUpload) {
    const std::string last = GetRegistryString("ePUAP", "DnldPath", "");
    const std::size_t slash = last.rfind('/');
    if (slash != std::string::npos) folder = last.substr(0, slash + 1);
  }
  if (folder.empty()) folder = UserDownloadsFolder();
  if (folder.empty()) folder = UserDocumentsFolder();
  return JoinFolder(folder, fileName);
}

}  // namespace

SignatureTypeAsker SetSignatureTypeAsker(SignatureTypeAsker asker) {
  SignatureTypeAsker old = std::move(TypeAskerSlot());
  TypeAskerSlot() = std::move(asker);
  return old;
}

// Returns -1, and stores nothing, when no asker is installed or the user cancels. A stored value
// other than 1 preselects the qualified signature.
int ChooseSignatureType(std::string_view prompt) {
  int kind = GetRegistryDword("Signature", "Type", 0) == 1 ? kSignTrustedProfile : kSignQualified;
  if (!TypeAskerSlot() || !TypeAskerSlot()(std::string(prompt), kind)) return -1;
  SetRegistryDword("Signature", "Type", static_cast<std::uint32_t>(kind));
  return kind;
}

TrustedProfileDialog SetTrustedProfileDialog(TrustedProfileDialog dialog) {
  TrustedProfileDialog old = std::move(DialogSlot());
  DialogSlot() = std::move(dialog);
  return old;
}

std::string TrustedProfileSignerAddress() {
  return "https://" + TrustedProfileSignerHost() +
         "/nforms/signer/upload?xFormsAppName=SIGNER&xadesPdf=true";
}

bool OpenTrustedProfileSigner() {
  // Results up to 32 count as failure, as with ShellExecute.
  if (OpenInBrowser(TrustedProfileSignerAddress()) > 32) return true;
  MsgBox("Nie udało się otworzyć strony MF");
  return false;
}

// Tells the user the reason for each refusal. TryAgain is for a wrong choice of file, Failed for
// one that cannot be read as XML; signedText is written only on acceptance.
SignedFileCheck CheckSignedFile(const std::string& path, const XmlElemRef& document,
                                std::string_view fileName, std::string& signedText) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    MsgBox("Nie ma takiego pliku");
    return SignedFileCheck::TryAgain;
  }
  WaitCursorScope wait;
  const std::optional<std::string> bytes = platform::win::ReadWholeFile(path);
  XmlDomDocument dom;
  XmlElemRef root;
  if (bytes && dom.LoadXml(*bytes)) root = XmlFromDomNode(dom.DocumentElement(), false);
  if (!root) {
    MsgBox("Nie udało się odczytać podpisanego pliku");
    return SignedFileCheck::Failed;
  }
  // The unsigned file itself given back would pass the comparison below.
  if (!root.GetChild("ds:Signature")) {
    MsgBox("Wskazany plik nie jest podpisany");
    return SignedFileCheck::TryAgain;
  }
  // The document to compare with has no signature, so it must be taken out of the tree first, or
  // the two would differ.
  StripSignature(root);
  std::string base(fileName);
  // Turns "InitUpload.xml" into "InitUpload"; a name that is just ".xml" stays whole, as the size
  // must exceed 4.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".xml") == 0)
    base.resize(base.size() - 4);
  if (!DescribeXmlMismatch(base, root, document).empty()) {
    MsgBox("Wskazany plik nie zgadza się z tym, który miał być podpisany");
    return SignedFileCheck::TryAgain;
  }
  // The file's own bytes: writing the tree out again would break the signature.
  signedText = *bytes;
  return SignedFileCheck::Accepted;
}

std::string SignWithTrustedProfile(const XmlElemRef& root, std::string_view fileName) {
  TrustedProfileRequest request;
  {
    WaitCursorScope wait;
    const std::string folder = UserDocumentsFolder();
    CreateFolderPath(folder);
    request.writtenPath = JoinFolder(folder, fileName);
    if (!WriteTextFileTold(request.writtenPath, root.ToXmlText(true))) return {};
    SendTextToClipboard(request.writtenPath);
    request.signedPath = ProposedSignedPath(fileName);
  }
  std::string signedText;
  // Captures locals by reference, so the dialog may call it only while this function runs and must
  // not keep it.
  request.check = [&](const std::string& path) {
    return CheckSignedFile(path, root, fileName, signedText);
  };
  // A dialog that reports success without an accepted check leaves signedText empty, and that
  // counts as refused.
  const bool accepted = DialogSlot() && DialogSlot()(request) && !signedText.empty();
  std::error_code error;
  // The unsigned file goes in either case, the signed one only after acceptance. Removal errors
  // are ignored, since the text is already in memory.
  std::filesystem::remove(request.writtenPath, error);
  if (!accepted) return {};
  std::filesystem::remove(request.signedPath, error);
  SetRegistryString("ePUAP", SignedPathValueName(fileName), request.signedPath);
  return signedText;
}
