#pragma once

// The export wizard's three starters joined to their windows: the documents
// window's and the internal vouchers window's "E&xport..." and the invoices
// window's, each writing the program's XML document package.
void InstallExportCommands();
