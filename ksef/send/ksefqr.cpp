/*
 * Builds the two verification links for the QR codes of an invoice from the base address, checked
 * parts and the file's hash. A missing or malformed part gives an empty link instead of a partial
 * one. The certificate link also ends in a signature over what stands before it, without the
 * scheme.
 */
#include "ksef/send/ksefqr.h"

#include <cstdio>

#include "base/dates/date.h"
#include "base/hash/base64.h"
#include "base/text/identifiers.h"
#include "ksef/settings/ksefsettings.h"

namespace {

// Base64URL without padding (RFC 4648, section 5), as the links write it.
std::string Base64Url(const unsigned char* data, std::size_t length) {
  std::string text = Base64Encode(data, length, false);
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// The hash as kept, in Base64URL; empty when it is no SHA-256.
std::string DigestUrl(std::string_view digestBase64) {
  // 32 bytes take 44 Base64 characters, the last one =, so another length is refused before
  // decoding. That also bounds the result to 33 bytes, within digest. In the link the 44
  // characters become 43.
  unsigned char digest[48];
  const long n = digestBase64.size() == 44
                     ? Base64Decode(digestBase64.data(), digestBase64.size(), digest)
                     : -1;
  return n == 32 ? Base64Url(digest, 32) : std::string();
}

std::string QrBase(int environment) {
  std::string base = KsefQrUrl(environment);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::string KsefInvoiceQrLink(int environment, std::string_view sellerNip, const CDate& issueDate,
                              std::string_view digestBase64) {
  const std::string nip = DigitsOnly(sellerNip);
  const std::string hash = DigestUrl(digestBase64);
  if (nip.size() != 10 || hash.empty() || issueDate.IsNull()) return {};
  char date[16];
  // 1 February 2026 gives 01-02-2026, ten characters and the final zero.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", issueDate.day(), issueDate.month(),
                issueDate.year());
  return QrBase(environment) + "/invoice/" + nip + "/" + date + "/" + hash;
}

std::string KsefCertificateQrLink(int environment, std::string_view sellerNip,
                                  std::string_view serial, std::string_view digestBase64,
                                  const platform::crypto::PrivateKey& key) {
  const std::string nip = DigitsOnly(sellerNip);
  const std::string hash = DigestUrl(digestBase64);
  if (nip.size() != 10 || hash.empty() || serial.empty()) return {};
  const std::string link = QrBase(environment) + "/certificate/Nip/" + nip + "/" + nip + "/" +
                           std::string(serial) + "/" + hash;
  // The signature covers the link without its scheme.
  const std::size_t scheme = link.find("://");
  const std::string_view signedPart =
      std::string_view(link).substr(scheme == std::string::npos ? 0 : scheme + 3);
  const platform::crypto::Bytes signature = platform::crypto::SignSha256Pss(key, signedPart);
  if (signature.empty()) return {};
  return link + "/" + Base64Url(signature.data(), signature.size());
}
