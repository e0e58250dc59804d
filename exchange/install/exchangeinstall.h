#pragma once

// Installs what the data exchange provides to the program's start-up: the
// repair, in the database folder, of a firm or owner import cut off midway
// (finished when its rows were committed, else undone). No command is wired.
void InstallExchangeServices();
