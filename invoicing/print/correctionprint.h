#pragma once

#include "invoicing/model/correction.h"
#include "invoicing/print/invoiceprint.h"

// Prints one correction into a PDF as the invoice printout does, with its
// differences: the date column with the corrected document, each changed item
// as a pair of rows (before shaded, after starred with ditto marks in the
// unchanged cells), the changes per rate, "Korekta należności:" or "Korekta
// zaliczki:", both exemption lists when they differ, and the margin
// breakdown pages of a margin correction. Never password-protected.
// False when the document could not be made.
bool PrintInvoiceCorrection(const CorrectionDoc& correction, const InvoicePrintJob& job);
