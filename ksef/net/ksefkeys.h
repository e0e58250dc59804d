#pragma once

#include <cstddef>
#include <string>

#include "ksef/settings/ksefsettings.h"
#include "platform/crypto/x509.h"

class KsefEnvironmentConnection;

// Data encrypted for KSeF: RSAES-OAEP with SHA-256 (also in MGF1) under the
// ministry's public key of that use, as Base64, and the key's id (Base64 of
// the SHA-256 of its SubjectPublicKeyInfo) that the request names.
struct KsefSealed {
  std::string base64;
  std::string publicKeyId;
};

// The key is the kept certificate of that use while it is valid; otherwise,
// and always with refetch (KSeF said it no longer knows the key, 21470), the
// interface's list (GET /security/public-key-certificates) is read, the
// certificate of that use valid now with the latest start chosen and kept.
// False (told, lead first) when no key could be had or the encryption failed.
bool SealForKsef(const KsefEnvironmentConnection& connection, KsefKeyUsage usage, const void* data,
                 std::size_t length, bool refetch, std::string_view lead, KsefSealed& sealed);

// A session's symmetric key, sealed, with its initialisation vector as a
// session's opening names them (the JSON object "encryption").
std::string KsefEncryptionJson(const KsefSealed& key, const platform::crypto::Bytes& iv);

// A certificate as the interface gives it (Base64 of its DER); null when the
// text is none.
platform::crypto::Certificate KsefCertificateFromBase64(const std::string& base64);

// KSeF's code for a key it does not know or has withdrawn: the list is read
// again and the request repeated.
inline constexpr long kKsefUnknownKey = 21470;
struct KsefReply;
bool IsKsefUnknownKey(const KsefReply& reply);
