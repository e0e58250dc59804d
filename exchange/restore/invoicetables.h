#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// A firm's invoicing as descriptions for the one table-restore engine
// (tablestep.h).

namespace kdx {

// inv_hdr.tsv with inv_lin.tsv into Invoice, the invoices keeping their IDs:
// a plain document's lines become its line block, a correcting document's
// lines an entry in the block of the invoice it corrects (written before it,
// as its ID is lower). Eleven progress steps spread over the file.
TableLayout InvoicesLayout();

// inv_pay.tsv, prev_adv.tsv (numbered in runs of one invoice), InvNotes.tsv,
// in the order they are restored. A row whose invoice is not there is a
// counted line.
std::vector<TableLayout> InvoicePaymentLayouts();
TableLayout InvoiceNotesTable();

}  // namespace kdx
