#pragma once

// Installs PIT-28: the tax hub's opener of the lump-sum return and the
// register's openers of its stored documents.
void InstallPit28Ui();
