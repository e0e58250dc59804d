#pragma once

#include <cstdint>

#include "platform/dao/dao.h"

// Deletes the document of the row with the ID after the user's "Yes" to
// "Czy usunąć zaznaczoną pozycję?": a correction leaves the corrected
// document's line block without its entry (refused while a later correction
// changes the same lines, or, for a correction of an order, while a document
// issued later takes it into account); any other document is refused while
// corrections or payments refer to it. Stock and reservations are given
// back through the goods-quantity accumulator, all in one transaction.
// True when something was deleted (the window refills). Refusals and
// database errors are shown.
bool DeleteInvoiceDocument(platform::dao::CdbDatabase& db, std::int32_t id);
