#pragma once

// Installs the KSeF client of the program behind the invoice window's port:
// its sessions, FA writer, batch, receipts and invoice pages.
void InstallKsefClientPort();
