#pragma once

#include <cstdint>
#include <string_view>

#include "base/dates/date.h"
#include "invoicing/clipboard/clipboard.h"
#include "platform/dao/dao.h"

// Issues every document of the clipboard again as a new document of the
// series dated issueDate: dates moved (the payment term kept), the rate set
// and the exchange rate of the new date (one question per currency), totals
// recomputed, the next number of its sequence taken under the firm
// database's write lock, stock or reservations applied; each document in a
// transaction of its own, leaving the clipboard as it is issued. A failure or
// the user's stop ends the run, the rest staying in the clipboard. Returns
// the number of documents issued.
int IssueClipboardInvoices(InvoiceClipboard& clipboard, std::string_view series, bool monthly,
                           const CDate& issueDate, platform::dao::CdbDatabase& db);
