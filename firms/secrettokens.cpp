#include "firms/secrettokens.h"

#include "base/app/databaseid.h"
#include "base/msgbox/msgbox.h"
#include "base/scrambler/scrambler.h"
#include "base/settings/secretkey.h"
#include "platform/crypto/secret.h"

std::string OpenStoredToken(std::string_view stored, bool* unreadable) {
  if (unreadable) *unreadable = false;
  if (stored.empty()) return {};
  if (!platform::crypto::IsSealedSecret(stored))
    return UnscrambleString(stored, GetDatabaseId(), false);
  platform::crypto::SecretKey key{};
  if (GetProgramSecretKey(key, false)) {
    if (auto plain = platform::crypto::OpenSealedSecret(stored, key)) return *plain;
  }
  if (unreadable) *unreadable = true;
  return {};
}

bool StoreToken(const std::string& plain, bool unreadable, const std::string& storedBefore,
                std::string& out) {
  out.clear();
  if (plain.empty()) {
    if (unreadable) out = storedBefore;
    return true;
  }
  platform::crypto::SecretKey key{};
  if (!GetProgramSecretKey(key, true)) return false;
  out = platform::crypto::SealSecret(plain, key);
  if (out.empty()) {
    MsgBox("Nie udało się zaszyfrować tokenu KSeF.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

std::string KsefTokenWhereText(int purpose) {
  // The firm sheet's page and box of the token (firms/ui/firmpages.cpp).
  return std::string("Token wpisuje się w danych firmy: Firmy ▸ Edycja... ▸ ") +
         (purpose == 1 ? "Identyfikacja ▸ KSeF: token księgowości" : "Fakturowanie ▸ KSeF: token fakturowania") +
         " ▸ Token.";
}

std::string KsefTokenMissingText(int purpose) {
  return std::string("Firma nie ma przypisanego tokena do ") +
         (purpose == 1 ? "przeglądania faktur" : "wystawiania faktur") + "\n" + KsefTokenWhereText(purpose);
}
