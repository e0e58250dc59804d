/*
 * Finds signing certificates in a folder of PKCS#12 files, lets the user choose one, and signs
 * with its private key. Listing reads the certificates without a PIN; the key is opened only by
 * AcquireCertificateProvider, which reads the file again and may ask for the PIN. The dialogs are
 * callbacks kept in two process-wide slots, so a chooser must be set before
 * ChooseSigningCertificate can succeed, and an asker before a PIN can be asked for late. Failures
 * come back as empty values or false, mostly after a message.
 */
#include "edeclarations/signing/certstore.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/app/desktop.h"
#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/utf8.h"
#include "edeclarations/edeksettings.h"
#include "platform/crypto/pkcs12.h"
#include "platform/crypto/random.h"

using platform::crypto::Certificate;

namespace {

// The three roots of the qualified trust services, by their X.500 names.
constexpr const char* kQualifiedRoots[] = {
    "C=PL, O=Narodowy Bank Polski, CN=Narodowe Centrum Certyfikacji, "
    "OID.2.5.4.97=VATPL-5250008198",
    "C=PL, O=Minister wlasciwy do spraw gospodarki, CN=Narodowe Centrum Certyfikacji (NCCert)",
    "C=PL, O=CZiC Centrast SA w imieniu Ministra Gospodarki, CN=CZiC Centrast SA",
};

// A function-local static is built on first use, so the slot can be set even during static
// initialisation. It is empty until SetCertificateChooser fills it.
CertificateChooser& CertChooserSlot() {
  static CertificateChooser chooser;
  return chooser;
}

PinAsker& PinAskerSlot() {
  static PinAsker asker;
  return asker;
}

// A file that can't be opened gives empty bytes, not an error; the PKCS#12 calls then have to
// reject them.
platform::crypto::Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return platform::crypto::Bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
}

bool IsStoreFile(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == ".p12" || ext == ".pfx";
}

}  // namespace

// The file and the chain stay empty here; ListStoreCertificates fills them. The cut issuer is also
// part of CertificateSettingKey, so another limit than 128 would stop saved settings from matching
// certificates with longer names.
SigningCertificate DescribeCertificate(const Certificate& cert) {
  SigningCertificate out;
  out.certificate = cert;
  out.subject = CutToChars(cert.SubjectDisplayName(), 128);
  out.issuer = CutToChars(cert.IssuerDisplayName(), 128);
  return out;
}

std::vector<SigningCertificate> ListStoreCertificates() {
  std::vector<SigningCertificate> out;
  std::error_code ec;
  const std::string folder = CertificateStoreFolder();
  if (!std::filesystem::is_directory(folder, ec)) return out;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsStoreFile(entry.path())) files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the list, and so the default first entry, the
  // same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::vector<Certificate> certs = platform::crypto::Pkcs12Certificates(ReadBytes(file.string()));
    // When the file yields no certificate without its password, one beside it with the same base
    // name is used: for a.p12 the first of a.crt, a.cer and a.pem that loads. A file with neither
    // is left out of the list.
    if (certs.empty()) {
      for (const char* ext : {".crt", ".cer", ".pem"}) {
        std::filesystem::path side = file;
        side.replace_extension(ext);
        if (Certificate c = Certificate::FromFile(side.string())) {
          certs.push_back(c);
          break;
        }
      }
    }
    if (certs.empty()) continue;
    SigningCertificate entry = DescribeCertificate(certs.front());
    entry.file = file.string();
    // The first certificate is taken as the signer's and the rest as its chain, which is empty for
    // a certificate found beside the file.
    entry.chain.assign(certs.begin() + 1, certs.end());
    out.push_back(std::move(entry));
  }
  return out;
}

// Gives 1 for a chain that ends in one of the listed roots, -1 for one that fails or ends
// elsewhere, and 0 when no chain could be built, so nothing is known. Callers that need a
// qualified certificate must test for > 0.
int CheckQualifiedRoot(const Certificate& cert, const std::vector<Certificate>& chain,
                       bool report) {
  const platform::crypto::ChainResult r = platform::crypto::VerifyCertificateChain(
      cert, chain, QualifiedRootsFolder(), std::time(nullptr));
  if (r.check == platform::crypto::ChainCheck::NotBuilt) {
    if (report && r.error == "no roots") ReportCryptoError("CQA", 0, QualifiedRootsFolder());
    return 0;
  }
  if (r.check == platform::crypto::ChainCheck::Failed) return -1;
  // The chain must end in a self-issued certificate, not stop at an intermediate one.
  if (!r.root || r.root.SubjectName() != r.root.IssuerName()) return -1;
  // Compared as whole strings, so the entries of kQualifiedRoots must keep the exact order and
  // spacing that SubjectName produces.
  const std::string name = r.root.SubjectName();
  for (const char* q : kQualifiedRoots)
    if (name == q) return 1;
  return -1;
}

std::string CertificateSettingKey(const SigningCertificate& cert) {
  return cert.issuer + " #" + cert.certificate.SerialDecimal();
}

// Gives the index of the saved certificate, else 0, or -1 for an empty list.
int PreselectedCertificate(const std::vector<SigningCertificate>& list, std::string_view setting) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (CertificateSettingKey(list[i]) == setting) return static_cast<int>(i);
  // A setting without " #" can't be a key made by CertificateSettingKey, so it is compared as
  // "subject (issuer)" instead.
  if (setting.find(" #") == std::string_view::npos) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].subject + " (" + list[i].issuer + ")" == setting) return static_cast<int>(i);
  }
  return list.empty() ? -1 : 0;
}

// Returns the previous chooser, so that a caller can put it back afterwards.
CertificateChooser SetCertificateChooser(CertificateChooser chooser) {
  CertificateChooser old = std::move(CertChooserSlot());
  CertChooserSlot() = std::move(chooser);
  return old;
}

PinAsker SetPinAsker(PinAsker asker) {
  PinAsker old = std::move(PinAskerSlot());
  PinAskerSlot() = std::move(asker);
  return old;
}

// False also when no asker is set. The asker gets check to try a typed PIN with, and leaves the
// PIN in the last argument.
bool AskPin(const SigningCertificate& cert, bool knownQualified,
            const std::function<bool(const std::string& pin)>& check, std::string& pin) {
  return PinAskerSlot() && PinAskerSlot()(cert, knownQualified, check, pin);
}

std::optional<SigningCertificate> ChooseSigningCertificate(std::string& pin, bool pinNow,
                                                           bool qualifiedOnly) {
  pin.clear();
  std::vector<SigningCertificate> candidates;
  const std::time_t now = std::time(nullptr);
  for (SigningCertificate& c : ListStoreCertificates()) {
    if (!c.certificate.IsValidAt(now)) continue;
    // An undecided root (0) is dropped like a wrong one (-1).
    if (qualifiedOnly && CheckQualifiedRoot(c.certificate, c.chain, true) <= 0) continue;
    candidates.push_back(std::move(c));
  }
  if (candidates.empty()) {
    MsgBoxId(65362);
    return std::nullopt;
  }
  int index = -1;
  // The order of the tests matters: an empty chooser must not be called, and the index is valid
  // only after the call. A PIN typed before cancelling is wiped.
  if (!CertChooserSlot() || !CertChooserSlot()(candidates, pinNow, index, pin) || index < 0 ||
      index >= static_cast<int>(candidates.size())) {
    platform::crypto::WipeSecret(pin);
    return std::nullopt;
  }
  // Saved in the form PreselectedCertificate looks for.
  SetUserIniString("Settings", "Cert", CertificateSettingKey(candidates[index]).c_str());
  return candidates[index];
}

bool CheckCertificatePin(const SigningCertificate& cert, const std::string& pin, bool pinNow) {
  // Counts characters, not bytes: "żółw" has 4 characters in 7 bytes of UTF-8 and passes.
  const std::size_t length = ToCodePoints(pin).size();
  if (length > 0 && length < 4) {
    MsgBox("Jeśli pole PIN jest niepuste, to musi zawierać przynajmniej 4 znaki",
           MB_OK | MB_ICONWARNING);
    return false;
  }
  if (length == 0) {
    // An empty PIN is accepted when it may be given later; AcquireCertificateProvider then asks
    // for it.
    if (!pinNow) return true;
    MsgBox("Trzeba podać PIN teraz");
    return false;
  }
  const platform::crypto::PrivateKey key = AcquireCertificateProvider(cert, pin);
  // A trial signature shows that the key can really sign, not just that the PIN opens the file.
  return key && !SignWithCsp("dummy", key).empty();
}

platform::crypto::PrivateKey AcquireCertificateProvider(const SigningCertificate& cert,
                                                        const std::string& pin) {
  WaitCursorScope wait;
  const platform::crypto::Bytes file = ReadBytes(cert.file);
  platform::crypto::Pkcs12Contents contents;
  auto open = [&](const std::string& password) {
    return platform::crypto::OpenPkcs12(file, password, contents);
  };
  // Tried even with an empty PIN, so a file without a password opens with no question.
  platform::crypto::Pkcs12Result r = open(pin);
  if (r == platform::crypto::Pkcs12Result::WrongPassword && pin.empty()) {
    // The PIN was left for later: ask for it now.
    std::string asked;
    const bool given = AskPin(cert, CheckQualifiedRoot(cert.certificate, cert.chain, false) > 0,
                              [&](const std::string& p) {
                                // Only a wrong password is refused here. Any other failure is
                                // accepted, since another PIN wouldn't help, and the switch below
                                // reports it.
                                if (open(p) == platform::crypto::Pkcs12Result::WrongPassword) {
                                  MsgBox("Błędny PIN", MB_OK | MB_ICONWARNING);
                                  return false;
                                }
                                return true;
                              },
                              asked);
    // Giving up is the one failure that ends without a message from here.
    if (!given) return {};
    r = open(asked);
    platform::crypto::WipeSecret(asked);
  }
  switch (r) {
    case platform::crypto::Pkcs12Result::Ok:
      // The listed certificate may come from beside the file, or the file may have changed since
      // it was listed, so the key is handed out only if its own certificate is the chosen one.
      if (contents.certificate.SameAs(cert.certificate)) return contents.key;
      ReportCryptoError("PROV", 0, cert.file);
      return {};
    case platform::crypto::Pkcs12Result::WrongPassword:
      MsgBox("Błędny PIN", MB_OK | MB_ICONWARNING);
      return {};
    default:
      ReportCryptoError("SIG_PROV", 0, cert.file);
      return {};
  }
}

// Gives the RSA PKCS#1 v1.5 signature over the SHA-256 of data as base64, or an empty string after
// reporting a failure.
std::string SignWithCsp(std::string_view data, const platform::crypto::PrivateKey& key) {
  WaitCursorScope wait;
  const platform::crypto::Bytes signature = platform::crypto::SignSha256Pkcs1(key, data);
  if (signature.empty()) {
    ReportCryptoError("SIG4", 0, "");
    return {};
  }
  return Base64Encode(signature.data(), signature.size(), false);
}

std::string Base64Sha256(std::string_view data) {
  unsigned char digest[32];
  Sha256Digest(data.data(), data.size(), digest);
  return Base64Encode(digest, sizeof digest, false);
}

// The code is shown in hexadecimal, so 255 reads "ff". Only the head is bound to the 64-byte
// buffer, where a long tag is cut; the text is appended afterwards and may have any length.
void ReportCryptoError(const char* tag, unsigned long code, const std::string& text) {
  char head[64];
  std::snprintf(head, sizeof head, "Błąd nr %lx/%s:\n", code, tag ? tag : "DSIG");
  MsgBox(head + text);
}
