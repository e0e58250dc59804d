#include "edeclarations/signing/xades.h"

#include "base/app/desktop.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/signing/c14n.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/signing/pkcs11card.h"
#include "platform/crypto/random.h"
#include "shell/app/appstate.h"

namespace {

constexpr const char* kDsigNs = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kXadesNs = "http://uri.etsi.org/01903/v1.3.2#";
constexpr const char* kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
constexpr const char* kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr const char* kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kSignedPropertiesType = "http://uri.etsi.org/01903#SignedProperties";

XmlElemRef Elem(std::string_view name, std::string_view text = {}) {
  return XmlElemRef::New(name, text);
}

XmlElemRef DigestMethod() {
  XmlElemRef m = Elem("ds:DigestMethod");
  m.SetAttribute("Algorithm", kSha256);
  return m;
}

}  // namespace

std::string BuildXadesSignature(const XmlElemRef& root, const XadesSigner& signer) {
  if (!root || !signer.certificate || !signer.sign) return {};
  WaitCursorScope wait;
  const platform::crypto::Bytes der = signer.certificate.Der();
  const std::string derText(der.begin(), der.end());

  XmlElemRef objectA = Elem("ds:Object");
  objectA.SetAttribute("xmlns:ds", kDsigNs);
  objectA.SetAttribute("Id", "Dokument-0");
  objectA.AppendChild(CloneXml(root));

  XmlElemRef signedProps = Elem("xades:SignedProperties");
  signedProps.SetAttribute("xmlns:ds", kDsigNs);
  signedProps.SetAttribute("xmlns:xades", kXadesNs);
  signedProps.SetAttribute("Id", "SignedProperties-0");
  {
    XmlElemRef sigProps = Elem("xades:SignedSignatureProperties");
    XmlElemRef signingCert = Elem("xades:SigningCertificate");
    XmlElemRef cert = Elem("xades:Cert");
    XmlElemRef certDigest = Elem("xades:CertDigest");
    certDigest.AppendChild(DigestMethod());
    certDigest.AppendChild(Elem("ds:DigestValue", Base64Sha256(derText)));
    cert.AppendChild(certDigest);
    XmlElemRef issuerSerial = Elem("xades:IssuerSerial");
    issuerSerial.AppendChild(Elem("ds:X509IssuerName", signer.certificate.IssuerName(true)));
    issuerSerial.AppendChild(Elem("ds:X509SerialNumber", signer.certificate.SerialDecimal()));
    cert.AppendChild(issuerSerial);
    signingCert.AppendChild(cert);
    sigProps.AppendChild(signingCert);
    signedProps.AppendChild(sigProps);
  }
  const std::string d1 = Base64Sha256(CanonicalXml(signedProps));
  XmlElemRef qualifying = Elem("xades:QualifyingProperties");
  qualifying.SetAttribute("xmlns:xades", kXadesNs);
  qualifying.SetAttribute("Target", "#Signature-0");
  qualifying.AppendChild(signedProps);
  XmlElemRef objectB = Elem("ds:Object");
  objectB.AppendChild(qualifying);

  XmlElemRef signedInfo = Elem("ds:SignedInfo");
  signedInfo.SetAttribute("xmlns:ds", kDsigNs);
  signedInfo.SetAttribute("Id", "SignedInfo-0");
  {
    XmlElemRef c14n = Elem("ds:CanonicalizationMethod");
    c14n.SetAttribute("Algorithm", kC14n);
    signedInfo.AppendChild(c14n);
    XmlElemRef method = Elem("ds:SignatureMethod");
    method.SetAttribute("Algorithm", kRsaSha256);
    signedInfo.AppendChild(method);
    XmlElemRef propsRef = Elem("ds:Reference");
    propsRef.SetAttribute("Id", "SignedProperties-Reference0");
    propsRef.SetAttribute("Type", kSignedPropertiesType);
    propsRef.SetAttribute("URI", "#SignedProperties-0");
    propsRef.AppendChild(DigestMethod());
    propsRef.AppendChild(Elem("ds:DigestValue", d1));
    signedInfo.AppendChild(propsRef);
    XmlElemRef docRef = Elem("ds:Reference");
    docRef.SetAttribute("URI", "#Dokument-0");
    docRef.AppendChild(DigestMethod());
    docRef.AppendChild(Elem("ds:DigestValue", Base64Sha256(CanonicalXml(objectA))));
    signedInfo.AppendChild(docRef);
  }
  const std::string signatureValue = signer.sign(CanonicalXml(signedInfo));
  if (signatureValue.empty()) return {};

  XmlElemRef signature = Elem("ds:Signature");
  signature.SetAttribute("xmlns:ds", kDsigNs);
  signature.SetAttribute("Id", "Signature-0");
  signature.AppendChild(signedInfo);
  XmlElemRef value = Elem("ds:SignatureValue", signatureValue);
  value.SetAttribute("Id", "SignatureValue-0");
  signature.AppendChild(value);
  XmlElemRef keyInfo = Elem("ds:KeyInfo");
  keyInfo.SetAttribute("Id", "KeyInfo-0");
  XmlElemRef x509Data = Elem("ds:X509Data");
  x509Data.AppendChild(Elem("ds:X509Certificate", Base64Encode(der.data(), der.size(), false)));
  keyInfo.AppendChild(x509Data);
  signature.AppendChild(keyInfo);
  signature.AppendChild(objectB);
  signature.AppendChild(objectA);
  return signature.ToXmlText(true);
}

std::string SignXmlXades(const XmlElemRef& root, bool qualifiedOnly) {
  if (GetProgramSettings().cryptoki == 0) {
    std::string pin;
    const std::optional<SigningCertificate> cert =
        ChooseSigningCertificate(pin, false, qualifiedOnly);
    if (!cert) return {};
    platform::crypto::PrivateKey key = AcquireCertificateProvider(*cert, pin);
    platform::crypto::WipeSecret(pin);
    if (!key) return {};
    return BuildXadesSignature(root, {cert->certificate, [&key](std::string_view data) {
                                        return SignWithCsp(data, key);
                                      }});
  }
  if (!OpenSignatureCard()) return {};
  std::string result = BuildXadesSignature(
      root, {SignatureCardCertificate(), [](std::string_view data) { return CardSignText(data); }});
  CloseSignatureCard();
  return result;
}

void RunSigningTest() {
  WaitCursorScope wait;
  const XmlElemRef test = XmlElemRef::New("test");
  bool first = false;
  bool second = false;
  if (GetProgramSettings().cryptoki == 0) {
    std::string pin;
    const std::optional<SigningCertificate> cert = ChooseSigningCertificate(pin, false, false);
    if (!cert) return;
    platform::crypto::PrivateKey key = AcquireCertificateProvider(*cert, pin);
    platform::crypto::WipeSecret(pin);
    if (!key) return;
    const XadesSigner signer{cert->certificate,
                             [&key](std::string_view data) { return SignWithCsp(data, key); }};
    first = !BuildXadesSignature(test, signer).empty();
    second = first && !BuildXadesSignature(test, signer).empty();
  } else {
    if (!OpenSignatureCard()) return;
    const XadesSigner signer{SignatureCardCertificate(),
                             [](std::string_view data) { return CardSignText(data); }};
    first = !BuildXadesSignature(test, signer).empty();
    second = first && !BuildXadesSignature(test, signer).empty();
    CloseSignatureCard();
  }
  if (!first) return;
  if (second)
    MsgBox("Podpisywanie się powiodło", MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Podpisywanie jednego dokumentu się powiodło, ale seryjne - nie", MB_OK);
}
