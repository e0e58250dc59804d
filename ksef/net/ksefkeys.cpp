#include "ksef/net/ksefkeys.h"

#include <cstdio>

#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "platform/crypto/rsa.h"
#include "platform/crypto/x509.h"

namespace {

using platform::crypto::Bytes;
using platform::crypto::Certificate;

const char* UsageName(KsefKeyUsage usage) {
  return usage == KsefKeyUsage::Token ? "KsefTokenEncryption" : "SymmetricKeyEncryption";
}

bool UsableAt(const Certificate& cert, std::int64_t now) {
  return cert && cert.HasRsaPublicKey() && cert.IsValidAt(static_cast<std::time_t>(now));
}

bool HasUsage(const JsonNode* item, KsefKeyUsage usage) {
  const JsonNode* list = JsonGet(item, "usage");
  for (const JsonNode* u = list->kind == JsonKind::Array ? list->child : nullptr; u; u = u->next)
    if (u->kind == JsonKind::String && u->textValue &&
        std::string(u->textValue) == UsageName(usage))
      return true;
  return false;
}

// The interface's certificate of that use valid now, the latest to start;
// kept in the settings. Empty (told) when there is none.
std::string FetchCertificate(const KsefEnvironmentConnection& connection, KsefKeyUsage usage) {
  KsefReply reply;
  if (!connection.Request(
          KsefCall("GET", "/security/public-key-certificates", "Accept: application/json\r\n",
                   "security/public-key-certificates"),
          reply))
    return {};
  if (reply.status != 200) {
    ShowKsefRefusal("KSeF nie udostępnił kluczy publicznych", reply);
    return {};
  }
  KsefJson json(reply.body);
  const JsonNode* root = json.root();
  if (!root || root->kind != JsonKind::Array) {
    MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o klucze publiczne:\n" +
           KsefJsonToText(root, 0, false, true));
    return {};
  }
  const std::int64_t now = KsefNow();
  std::string chosen;
  std::time_t chosenStart = 0;
  for (const JsonNode* item = root->child; item; item = item->next) {
    if (item->kind != JsonKind::Object || !HasUsage(item, usage)) continue;
    const std::string text = KsefJsonString(item, "certificate");
    const Certificate cert = KsefCertificateFromBase64(text);
    if (!UsableAt(cert, now)) continue;
    if (chosen.empty() || cert.NotBefore() > chosenStart) {
      chosen = text;
      chosenStart = cert.NotBefore();
    }
  }
  if (chosen.empty()) {
    MsgBox(std::string("KSeF nie podał ważnego klucza publicznego do szyfrowania ") +
               (usage == KsefKeyUsage::Token ? "tokena" : "klucza sesji") + ".",
           MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  // Unwritten settings only cost another fetch next time.
  StoreKsefCertificate(connection.Environment(), usage, chosen);
  return chosen;
}

}  // namespace

bool SealForKsef(const KsefEnvironmentConnection& connection, KsefKeyUsage usage, const void* data,
                 std::size_t length, bool refetch, std::string_view lead, KsefSealed& sealed) {
  sealed = KsefSealed{};
  Certificate cert;
  if (!refetch)
    cert = KsefCertificateFromBase64(KsefStoredCertificate(connection.Environment(), usage));
  if (!UsableAt(cert, KsefNow())) {
    const std::string fetched = FetchCertificate(connection, usage);
    if (fetched.empty()) return false;
    cert = KsefCertificateFromBase64(fetched);
  }
  const Bytes spki = platform::crypto::PublicKeyInfoDer(cert);
  platform::crypto::RsaFailure failure;
  failure.function = "d2i_X509";
  const Bytes cipher =
      spki.empty() ? Bytes() : platform::crypto::RsaEncryptOaepSha256(spki, data, length, &failure);
  if (cipher.empty()) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "\n(błąd %08lx w funkcji %s)", failure.error,
                  failure.function);
    MsgBox(std::string(lead) + detail);
    return false;
  }
  sealed.publicKeyId = KsefSha256Base64(spki.data(), spki.size());
  sealed.base64 = Base64Encode(cipher.data(), cipher.size(), false);
  return true;
}

std::string KsefEncryptionJson(const KsefSealed& key, const Bytes& iv) {
  return "{\"encryptedSymmetricKey\":\"" + key.base64 + "\",\"initializationVector\":\"" +
         Base64Encode(iv.data(), iv.size(), false) + "\",\"publicKeyId\":\"" +
         KsefJsonEscape(key.publicKeyId) + "\"}";
}

Certificate KsefCertificateFromBase64(const std::string& base64) {
  Bytes der(base64.size());
  const long n = Base64Decode(base64.data(), base64.size(), der.data());
  if (n <= 0) return {};
  return Certificate::FromBytes(der.data(), static_cast<std::size_t>(n));
}

bool IsKsefUnknownKey(const KsefReply& reply) {
  if (reply.status != 400) return false;
  KsefJson json(reply.body);
  KsefError error;
  return ReadKsefError(json.root(), error) && error.code == kKsefUnknownKey;
}
