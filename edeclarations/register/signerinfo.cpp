/*
 * Works out what to show about who signed a register row: either a text with a message box type,
 * or a certificate. DescribeSigner branches on the row's auth value, takes the XML from the row's
 * document (decrypting it first for one kind of row) and hands it to a helper that turns the
 * elements into labelled Polish lines. The helpers report failure by returning something empty,
 * and DescribeSigner turns that into a warning text, so the caller gets an answer in each case.
 */
#include "edeclarations/register/signerinfo.h"

#include "base/amount/amount.h"
#include "base/hash/base64.h"
#include "base/text/outsidevalue.h"
#include "base/xml/xmldom.h"
#include "edeclarations/xml/storedvalues.h"
#include "platform/crypto/aes.h"

namespace {

// The buffer is sized above what the text can decode to and then cut to the real length: 8
// characters reserve 9 bytes and give at most 6. Undecodable text gives an empty vector, which
// callers can't tell from empty input.
std::vector<std::uint8_t> DecodeBase64(const std::string& text) {
  std::vector<std::uint8_t> out(text.size() * 3 / 4 + 3);
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n < 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The element of either name (a prefix the document may or may not use).
XmlElemRef FindEither(std::string_view xml, const char* plain, const char* prefixed) {
  XmlElemRef e = ParseXml(xml, plain, false);
  if (!e) e = ParseXml(xml, prefixed, false);
  return e;
}

// Drops the prefix so that children match with or without one: "podp:NIP" and "NIP" both give
// "NIP".
std::string LocalName(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The certificate stays empty, which marks the answer as a text to tell.
SignerInfo Told(std::string text, unsigned type) {
  SignerInfo info;
  info.text = std::move(text);
  info.type = type;
  return info;
}

// Empty only when the person element is missing. The heading is set once it is found, so an
// element without known children still gives a non-empty text and counts as read.
std::string TrustedProfileText(const std::string& doc) {
  const XmlElemRef person = ParseXml(doc, "ppZP:DaneZPOsobyFizycznej", false);
  if (!person) return {};
  std::string text = "Profil zaufany:\n";
  for (XmlElemRef child = person.FirstChild(); child; child = child.NextSibling()) {
    const std::string name = LocalName(child.GetName());
    if (name == "Nazwisko")
      text += "\nnazwisko: " + child.GetText();
    else if (name == "Imie")
      text += "\nimię: " + child.GetText();
    else if (name == "PESEL")
      text += "\nPESEL: " + child.GetText();
  }
  return text;
}

}  // namespace

// Lines follow the order of the children in the document, and unknown children are skipped. As in
// TrustedProfileText, a found element gives at least the heading, so an empty result means that
// the element is absent.
std::string AuthorizationDataText(std::string_view xml) {
  const XmlElemRef data = FindEither(xml, "DaneAutoryzujace", "podp:DaneAutoryzujace");
  if (!data) return {};
  std::string text = "Dane autoryzacyjne:\n";
  for (XmlElemRef child = data.FirstChild(); child; child = child.NextSibling()) {
    const std::string name = LocalName(child.GetName());
    const std::string value = child.GetText();
    if (name == "NIP") {
      text += "\nNIP: " + value;
    } else if (name == "PESEL") {
      text += "\nPESEL: " + value;
    } else if (name == "ImiePierwsze") {
      text += "\nimię: " + value;
    } else if (name == "Nazwisko") {
      text += "\nnazwisko: " + value;
    } else if (name == "DataUrodzenia") {
      // A value that cannot be read is shown as it is stored, with the reason.
      DateForm form;
      form.emptyIsNull = true;
      PackedDate birth = 0;
      const ReadAnswer answer = ReadOutsideDate(value, form, birth);
      text += "\n" + (answer ? "data urodzenia: " + FormatPackedDate(birth, true)
                             : DescribeUnreadValue("data urodzenia", value, answer));
    } else if (name == "Kwota") {
      CAmount amount;
      const ReadAnswer answer = ReadOutsideAmount(value, StoredAmountForm(), amount);
      text += "\n" + (answer ? "kwota: " + amount.FormatEx(true, 2, true, false, true)
                             : DescribeUnreadValue("kwota", value, answer));
    }
  }
  return text;
}

SignerInfo DescribeSigner(const EdekRegisterRow& row, const std::vector<std::uint8_t>& k,
                          const std::vector<std::uint8_t>& iv) {
  if (row.auth == 1 || row.auth == 2) {
    std::string xml = row.doc;
    // Only this combination holds ciphertext; other rows with auth 1 or 2 are parsed as they
    // stand.
    if (row.type == 1 && row.auth == 1) {
      if (k.empty() && iv.empty())
        return Told(
            "Dane autoryzacyjne przekazano Ministerstwu Finansów w postaci zaszyfrowanej; "
            "program ich nie przechowuje.",
            MB_OK | MB_ICONINFORMATION);
      // AES-256-CBC takes a 32-byte key and a 16-byte IV. A row with just one of the two also ends
      // here, because the test above needs both to be empty.
      if (k.size() != 32 || iv.size() != 16)
        return Told("Nie można odczytać parametrów szyfru", MB_OK | MB_ICONWARNING);
      const XmlElemRef authData = ParseXml(row.doc, "AuthData", true);
      const std::vector<std::uint8_t> cipher =
          authData ? DecodeBase64(authData.GetText()) : std::vector<std::uint8_t>();
      platform::crypto::Bytes plain;
      // Cleared before decrypting, so that bad base64 or a failed decryption leaves nothing to
      // parse and ends in the warning below, instead of searching the encrypted envelope for the
      // data.
      xml.clear();
      if (!cipher.empty() && platform::crypto::Aes256CbcDecrypt(
                                 platform::crypto::Bytes(k.begin(), k.end()),
                                 platform::crypto::Bytes(iv.begin(), iv.end()),
                                 platform::crypto::Bytes(cipher.begin(), cipher.end()), plain))
        xml.assign(plain.begin(), plain.end());
    }
    std::string text = AuthorizationDataText(xml);
    if (text.empty())
      return Told("Nie udało się odczytać danych autoryzacyjnych", MB_OK | MB_ICONWARNING);
    return Told(std::move(text), MB_OK | MB_ICONINFORMATION);
  }
  if (row.auth == 3) {
    std::string text = TrustedProfileText(row.doc);
    if (text.empty())
      return Told("Nie udało się odczytać profilu zaufanego", MB_OK | MB_ICONWARNING);
    return Told(std::move(text), MB_OK | MB_ICONINFORMATION);
  }
  // Any other auth value is taken as a qualified signature. A missing element, bad base64 and
  // bytes that form no certificate all fall through to the same message.
  const XmlElemRef cert = ParseXml(row.doc, "ds:X509Certificate", false);
  if (cert) {
    const std::vector<std::uint8_t> der = DecodeBase64(cert.GetText());
    SignerInfo info;
    if (!der.empty())
      info.certificate = platform::crypto::Certificate::FromBytes(der.data(), der.size());
    if (info.certificate) return info;
  }
  return Told("Nie udało się odczytać certyfikatu", MB_OK);
}
