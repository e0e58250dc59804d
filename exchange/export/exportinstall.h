#pragma once

// Registers the writers of the transfer archive's export with its driver:
// the firm export with its table files, the account sets and the general
// data in the driver's order. Called by InstallExchangeServices.

namespace kdx {

void InstallTransferExport();

}  // namespace kdx
