#pragma once

#include <array>
#include <vector>

#include "base/amount/amount.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/sourcelists.h"

class DocRecord;

// The bad-debt analysis: the unpaid and paid parts of the documents of the
// owner's firms whose relief dates (DP for receivables, DK for liabilities,
// as the document register stores them) fall in the years searched, as rows
// of the four parts B, C, D, E, scaled by the paid or unpaid part, the
// owner's share of the month and converted to złoty. Lists and sums are
// extended, never cleared. False after a database error (shown); what was
// added stays. Today comes from the clock seam; progress through the kit's
// RunProgress.

// A row from a document: name and number with single spaces; the identifier
// only when it is a valid NIP (its digits) or a valid PESEL, since another
// (a foreign VAT number) would make a row the page itself refuses.
WZ2_Row MakeRowWZ2(const DocRecord& doc);

// The same for the attachment of 2019 and 2020: the identifier only when it
// is a valid NIP, the due date kept.
WZ1_Row MakeRowWZ1(const DocRecord& doc);

// From 1 January 2020, the relief dates of the tax year and before.
bool AnalyzeBadDebtsWZ2(int taxYear, const CIncomeSrcList0& sources,
                        std::array<std::vector<WZ2_Row>, 4>& rows, std::array<CAmount, 4>& sums);
// From 1 January of the tax year less three, not before 2019; the paid part
// of every document, its rows dated by the payment and summed only for a
// relief date before the tax year.
bool AnalyzeBadDebtsWZ1(int taxYear, const CIncomeSrcList0& sources,
                        std::array<std::vector<WZ1_Row>, 4>& rows, std::array<CAmount, 4>& sums);
