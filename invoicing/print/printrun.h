#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "invoicing/print/invoiceprint.h"
#include "invoicing/print/pagelayout.h"
#include "invoicing/print/printsettings.h"

class PdfDocument;

// What the invoice and the correction printouts do alike around their pages.
namespace invoiceprint {

// The table's layout and its columns. With the VAT columns the code and the
// description are narrowed, and the numbers too when wideLines (a line's
// amount too wide for them) or a rate row's value (from 100 million) or VAT
// (from 10 million).
void SetTableLayout(InvoicePrint& p, Layout layout, bool vatColumns, bool wideLines);

// The firm's logo as an image of the document; -1 when the firm prints none.
int AddLogoImage(PdfDocument& pdf, const FirmRecord& firm, const InvoiceLogo& logo);

// The pages of each copy: the copy's label (when it has one) right of the
// title's end on its baseline up to right, then the first page's header
// stream (when given), each page its stream.
void AddCopyPages(PdfDocument& pdf, const std::vector<CopyEntry>& copies, double titleEnd,
                  double titleBaseline, double right, std::optional<std::uint16_t> header,
                  const std::vector<std::uint16_t>& pages);

// The seller block of a printed invoice or correction.
template <class Doc>
SellerBlock SellerOf(const Doc& doc, const InvoicePrintJob& job, bool showNip, bool euNip) {
  return {.showNip = showNip,
          .euNip = euNip,
          .bankAccount = doc.bankAccount,
          .buyerNip = doc.nip,
          .currency = doc.currency,
          .bankName = job.bankName,
          .bankBic = job.bankBic};
}

// Runs write, which makes the document; a page overflow or a file error is
// told and gives false.
bool WritePdfTelling(const std::function<bool()>& write);

}  // namespace invoiceprint
