#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firms/accounts.h"
#include "firms/taxoffice.h"

// The shared dictionaries of the main database that the System menu edits:
// tax offices (US) and chart-of-accounts sets (KontHdr, KontLin). Every
// function shows its database error and answers false after one.

// A new office (id 0; its new ID set) or the office of its ID.
bool SaveTaxOffice(TaxOfficeRecord& office);
bool DeleteTaxOffice(std::int32_t id);

struct AccountSet {
  std::int32_t id = 0;
  std::string name;  // nazwa, 40
};

bool ListAccountSets(std::vector<AccountSet>& sets);
// A new set (id 0; its new ID set) or the set's new name.
bool SaveAccountSet(AccountSet& set);
// Deletes the set with its accounts, in one transaction; refused (told,
// false) while a firm uses it.
bool DeleteAccountSet(std::int32_t id);

// The accounts of a set in number order; group other than 0 keeps only the
// accounts of that kind.
bool ListAccounts(std::int32_t setId, std::vector<AcctEntry>& accounts, int group = 0);
// Stores the account (its setId and number are the key); oldNumber names the
// row being edited, empty for a new account. A number the set already holds
// is refused (told, false).
bool SaveAccount(const AcctEntry& account, const std::string& oldNumber);
bool DeleteAccount(std::int32_t setId, const std::string& number);

// Assigns the set to the firm (0: none) in its row and block.
bool AssignFirmAccountSet(std::int32_t firmId, std::int32_t setId);
