#pragma once

#include <string>

// The import's restorers registered with the transfer import's frame (the
// firm's stages and the general step), and the database folder's archive
// service (the install wizard's two import modes and the payroll
// parameters' refresh from the sample archive).

namespace kdx {

void InstallTransferImport();

// Brings parms of the folder's main database up to the sample archive
// (demo.kdx of the program folder): every row up to the newest period of
// its parms.tsv is replaced by the archive's rows, in one transaction. A
// missing or unreadable sample changes nothing; a database failure is
// rolled back and shown.
void RefreshParmsFromDemo(const std::string& databaseFolder);

}  // namespace kdx
