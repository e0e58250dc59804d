#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edeclarations/register/registerrow.h"
#include "platform/crypto/x509.h"

// Who signed a register row: the authorisation data, the trusted profile's
// person, or the qualified signature's certificate.
struct SignerInfo {
  // A text to tell (with type), or the certificate to show.
  std::string text;
  unsigned type = MB_OK;
  platform::crypto::Certificate certificate;
};

// The row's signer. A JPK row carries its authorisation data encrypted under
// the key and IV of its package (k, iv); they are decrypted only when the row
// holds them, and a row without them says that the data went to the ministry
// encrypted and are not kept.
SignerInfo DescribeSigner(const EdekRegisterRow& row, const std::vector<std::uint8_t>& k,
                          const std::vector<std::uint8_t>& iv);

// "Dane autoryzacyjne:" and the person's identifiers, birth date and amount
// from a DaneAutoryzujace element (with or without the podp: prefix); empty
// when there is none.
std::string AuthorizationDataText(std::string_view xml);
