#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/rsa.h"

class CDate;

// The verification link of an invoice in KSeF (the QR code "KOD I" of its
// printout, CIRFMF/ksef-docs kody-qr.md): the environment's QR address,
// "/invoice/", the seller's NIP, the issue date (P_1) as DD-MM-YYYY and the
// SHA-256 of the invoice file in Base64URL without padding. digestBase64 is
// the hash as kept (standard Base64 of 32 bytes); empty when it is not one,
// or the NIP has not ten digits.
std::string KsefInvoiceQrLink(int environment, std::string_view sellerNip, const CDate& issueDate,
                              std::string_view digestBase64);

// The issuer's link of an invoice issued offline (the QR code "KOD II", the
// same source): the QR address, "/certificate/Nip/", the context's NIP, the
// seller's NIP (the firm's, both), the serial number of the firm's KSeF
// certificate of type Offline, the file's SHA-256 in Base64URL and the
// signature of all that without "https://" by the certificate's key
// (RSASSA-PSS, SHA-256, MGF1 with SHA-256, 32 bytes of salt) in Base64URL.
// Empty as above, or when the key does not sign.
std::string KsefCertificateQrLink(int environment, std::string_view sellerNip,
                                  std::string_view serial, std::string_view digestBase64,
                                  const platform::crypto::PrivateKey& key);
