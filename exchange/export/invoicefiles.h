#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/export/tablewriter.h"
#include "exchange/kdx/progress.h"
#include "platform/dao/dao.h"

// The invoicing of a firm in the transfer archive: inv_hdr.tsv and
// inv_lin.tsv in one pass over Invoice (a correction's lines are those of
// its entry in the corrected invoice's line block), inv_pay.tsv,
// prev_adv.tsv and InvNotes.tsv.

namespace kdx {

// The fields of the two files' lines.
inline constexpr int kInvoiceHeaderColumns = 61;
inline constexpr int kInvoiceLineColumns = 17;

// The columns of the files, for their writer and their reader: the field of
// Invoice or of the invoice line each carries ("" where the column is made
// of others: bits, a joined text, a rule's result), its kind and width.
const FileColumns& InvoiceHeaderColumns();
const FileColumns& InvoiceLineColumns();
const FileColumns& InvoicePaymentColumns();
const FileColumns& PreviousAdvanceColumns();
const FileColumns& InvoiceNoteColumns();

// inv_hdr.tsv and inv_lin.tsv; eleven progress steps spread over the
// invoices. A database error within one invoice is logged (and shown with
// the Ctrl switch) and the pass goes on with the next one.
void ExportInvoices(platform::dao::CdbDatabase& db, const std::string& folder,
                    RunProgress& progress);

// Called with each invoice's ID before it is read; a database error it
// raises stands for an unreadable invoice (for tests; none by default).
void SetInvoiceReadProbe(std::function<void(std::int32_t id)> probe);

const ExportTableLayout& InvoicePaymentsLayout();
const ExportTableLayout& PreviousAdvancesLayout();
const ExportTableLayout& InvoiceNotesLayout();

}  // namespace kdx
