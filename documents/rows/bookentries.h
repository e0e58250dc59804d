#pragma once

#include <span>
#include <vector>

#include "documents/record/docrecord.h"
#include "documents/renumber/renumbersets.h"
#include "documents/rows/registerline.h"
#include "documents/sums/dirtymonths.h"

// The source lines in order into the target; with merge, a line dated as the
// one copied before it is added to that one (its mask kept).
void MergeRegisterLines(std::vector<RegisterLine>& target, const std::vector<RegisterLine>& source,
                        bool merge);

// The book rows of a document: none unless it counts in the book; one on
// its event date, or under the cash method of income tax one per payment
// date up to a limit and a closing one at the limit. firstLimit is the
// firm's end of activity, secondLimit the end of its tax-book period (0:
// none).
std::vector<BookEntry> BuildBookEntries(const DocRecord& record, PackedDate firstLimit,
                                        PackedDate secondLimit,
                                        std::span<const DocPayment> payments);

// Rewrites the pkpir rows of an edited document (pkpir on index doc) with the
// fewest changes: rows whose date stays are edited in place and keep their
// numbers. The moved positions go into the renumbering set, the months into
// the dirty set. Database failures pass to the caller's transaction.
void UpdateBookEntries(const DocRecord& record, std::vector<BookEntry> entries,
                       platform::dao::CdbRecordset& pkpir, BookRenumberSet& renumber,
                       DirtyMonthSet& dirty);

// The document at the current Ledger row with its payments and its sales
// lines (a purchase's lines are rebuilt from its payments). A VAT document of
// a rate set this version does not know is refused. False after a failure
// (shown).
bool LoadDocumentWithLines(platform::dao::CdbRecordset& ledger, platform::dao::CdbRecordset& docPay,
                           platform::dao::CdbRecordset& sr, DocRecord& record,
                           std::vector<RegisterLine>& lines, std::vector<DocPayment>& payments);
