#pragma once

// Installs PIT-36L and the estate returns PIT-36S (from 27) and PIT-36LS:
// the tax hub's openers by year and the register's openers of their stored
// documents.
void InstallPit36lUi();
