#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/date.h"
#include "invoicing/print/invoiceprint.h"

// Invoices issued in the offline24 mode (art. 106nda of the VAT act;
// CIRFMF/ksef-docs tryby-offline.md): given to the buyer, printed, before
// they are sent to KSeF, which must have them by the next working day after
// their issue date. Their printout carries the verification code (KOD I,
// captioned "OFFLINE" until KSeF gives the number) and the issuer's code
// (KOD II, "CERTYFIKAT"), signed with the firm's KSeF certificate of type
// Offline. Both cover the SHA-256 of the FA file, and the writer stamps
// DataWytworzeniaFa with the time it writes, so the file is written once,
// when the invoice is first printed, kept in Invoice.fa_off, and sent as it
// is. An invoice changed after that is not sent until it is printed again
// (issued anew, with new codes).

// The last day to send an invoice issued offline on that day: the next one
// that is not a Saturday, a Sunday or a public holiday.
CDate KsefOffline24Deadline(const CDate& issueDate);

// The two FA files are the same document but for the time written into
// DataWytworzeniaFa.
bool SameFaDocument(std::string_view a, std::string_view b);

// The codes of a document's printout (the invoicing printout's seam):
// - an invoice KSeF numbered: KOD I with its number; one awaiting its number:
//   KOD I with "OFFLINE"; either with KOD II when it was issued offline and
//   the certificate is at hand (KOD I proves an invoice in KSeF);
// - one not sent (or refused) and issued offline before: its kept file's
//   codes, or, when the document changed since, the question whether to
//   issue it anew (the file written again and kept; no stops the printout);
// - one not sent when KSeF takes FA (3) and the firm has a certificate: the
//   question whether to issue it in the offline24 mode now (yes: the file
//   written and kept, both codes; no: no codes; cancel: no printout).
// An invoice printed from its dialog with changes not yet saved is not
// issued offline (told; no printout). False when the printout must stop.
bool KsefPrintoutCodes(const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes);

// The FA file to send (or to show) of a stored document whose file the
// program writes now as written: the file kept when it was issued offline
// (offline then true), or written itself when none was kept. Empty when the
// document changed after it was issued offline (told), or the database
// failed (told).
std::string KsefIssuedFile(std::int32_t firmId, std::int32_t documentId, const std::string& written,
                           bool& offline);
