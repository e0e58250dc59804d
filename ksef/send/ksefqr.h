#pragma once

#include <string>
#include <string_view>

class CDate;

// The verification link of an invoice in KSeF (the QR code "KOD I" of its
// printout, CIRFMF/ksef-docs kody-qr.md): the environment's QR address,
// "/invoice/", the seller's NIP, the issue date (P_1) as DD-MM-YYYY and the
// SHA-256 of the invoice file in Base64URL without padding. digestBase64 is
// the hash as kept (standard Base64 of 32 bytes); empty when it is not one,
// or the NIP has not ten digits.
std::string KsefInvoiceQrLink(int environment, std::string_view sellerNip, const CDate& issueDate,
                              std::string_view digestBase64);
