#pragma once

// Installs the owner's annual returns: the tax hub's openers of the returns
// and the register's openers of their stored documents. It lives with the
// highest return folder, whose libraries see every return below.
void InstallAnnualReturnsUi();
