#pragma once

// Installs PIT-36 and the estate's PIT-36S up to (26): the tax hub's opener
// by year and the register's openers of their stored documents.
void InstallPit36Ui();
