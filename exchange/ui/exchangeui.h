#pragma once

// The data exchange's windows joined to the program: the Save As of the
// archive export, the export of all databases behind the main window, the
// firm list's and the owners window's export and import of one firm or owner.
void InstallExchangeUi();
