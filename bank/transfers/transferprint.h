#pragma once

#include <vector>

#include "bank/transfers/transferdata.h"

// The printout of transfers: a PDF of slips, two to an A4 page, each with
// every field of the transfer, the accounts in groups of four characters and
// the amount in words. The document goes where the document library puts its
// output and is opened for the user. True when it was finished; failures are
// shown.
bool PrintTransfers(const std::vector<const TransferData*>& transfers);

// The slip's heading of a transfer's kind.
const char* TransferKindTitle(int kind);
