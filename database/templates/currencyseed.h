#pragma once

#include <string>

// Fills the currency table of the folder's main database with the default
// currencies, only when the table has no rows. A database error is shown.
void SeedCurrencyTable(const std::string& folder);
