#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// The tables of a firm's documents and registers as descriptions for the one
// table-restore engine (tablestep.h).

namespace kdx {

// ledger3.tsv with the payments of doc_pay.tsv, through the document
// register's own record writer; the documents keep their IDs.
TableLayout DocumentsLayout();
// pr.tsv (before 2013 the marks go back onto the document).
TableLayout PurchaseRegisterLayout();
// sr.tsv (a line's total and its two parts as rows by mask), pkpir.tsv.
std::vector<TableLayout> SalesAndBookLayouts();

// pms.tsv, payonact.tsv, the older OnAcct.tsv (both into payonact) and
// oss.tsv, in the order they are restored.
std::vector<TableLayout> MonthlySettingsLayouts();

}  // namespace kdx
