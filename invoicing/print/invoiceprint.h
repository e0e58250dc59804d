#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "invoicing/model/clipinvoice.h"

class FirmRecord;
struct CorrectionDoc;

// The firm's logo for printouts: JPEG bytes and their size in pixels.
struct InvoiceLogo {
  const std::vector<std::uint8_t>* bytes = nullptr;
  int width = 0;
  int height = 0;
};

// What one run of the invoice printout takes.
struct InvoicePrintJob {
  std::vector<const ClipInvoice*> invoices;
  bool many = false;  // the printout of a series: protected with the firm's PDF password
  std::int32_t firmId = 0;
  const FirmRecord* firm = nullptr;
  InvoiceLogo logo;
  std::string seriesText;
  bool duplicate = false;
  PackedDate duplicateDate = 0;
  const std::string* bankName = nullptr;  // both given: they replace the bank lookup
  const std::string* bankBic = nullptr;
};

// A verification code printed on an invoice or a correction: the QR code of
// the link and the caption under it. The e-invoice client gives a document's
// codes before its printout is drawn; while none is installed the printout
// has none.
struct InvoiceQrCode {
  std::string link;
  std::string caption;
};
// The document asked about: an invoice as printed (its id 0 while it is not
// stored) or a stored correction.
struct InvoiceQrRequest {
  std::int32_t firmId = 0;
  const FirmRecord* firm = nullptr;
  const ClipInvoice* invoice = nullptr;
  const CorrectionDoc* correction = nullptr;
};
// Fills the codes; false when the printout must not be made (told).
using InvoiceQrSource =
    std::function<bool(const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes)>;
InvoiceQrSource SetInvoiceQrSource(InvoiceQrSource source);
// The installed source's codes (none without one); false as above.
bool GetInvoiceQrCodes(const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes);

// Prints the invoices (no corrections) into one PDF: for each its header, its
// item table over as many pages as it needs, the closing blocks, its copies
// with their labels and, under a margin procedure, the breakdown pages.
// The file is registered among the produced files and opened. False when the
// document could not be made (the reason shown).
bool PrintInvoices(const InvoicePrintJob& job);

// One model, printed as a list of one.
bool PrintInvoiceModel(const ClipInvoice& model, const InvoicePrintJob& job);
// The invoices of the series issued between two dates (simplified bills and
// corrections left out), as one job; "Nie znaleziono faktur w zadanym
// okresie" when there are none.
bool PrintInvoicesOfPeriod(std::int32_t firmId, const FirmRecord& firm, const InvoicePrintJob& job,
                           const std::string& series, const CDate& first, const CDate& last);
