#pragma once

#include <cstdint>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "documents/record/ratetotals.h"
#include "platform/dao/dao.h"

// A document reaches the VAT registers in register lines (the sales lines SR,
// the purchase lines InputVAT): one line of its gross, or under the cash
// method one for each payment and one for the rest. A line brings the
// document's cumulative share up to and including it less what the earlier
// lines took (ratetotals::ScalePart); this gives what the earlier lines
// brought.
enum class RegisterTable {
  kSales,      // SR.RegAmt
  kPurchases,  // InputVAT.PayAmt
};

// What the earlier lines of the document of that gross brought, for its
// line (the lines of one date together) of amount dated date: the sum of its
// lines of the table dated before it. A line of the whole gross is the
// document's only one (payments never pass what is due), so nothing is read
// for it. A null amount among them is a damaged value, naming its row (a
// total stops).
CAmount RegisteredBefore(platform::dao::CdbDatabase& db, RegisterTable table, std::int32_t docId,
                         PackedDate date, CAmount gross, CAmount amount);

// Scales a document's figures (a DocRecord, RateFigures) to its register
// line of amount dated date: the part after what its earlier lines brought.
template <class Figures>
void ScaleToRegisterLine(platform::dao::CdbDatabase& db, RegisterTable table, std::int32_t docId,
                         PackedDate date, CAmount amount, Figures& f) {
  ratetotals::ScalePart(f, RegisteredBefore(db, table, docId, date, f.GrossTotal(), amount),
                        amount);
}
