#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/database.h"

// A firm's bank accounts, table BankAcct of the firm's database: currency,
// account, description and the default mark (at most one per currency).

struct BankAccount {
  std::string currency = "PLN";
  std::string account;
  std::string description;
  bool isDefault = false;
};

// The form an account is kept in: a Polish account as its 26 digits, a
// foreign IBAN with its country letters, both without separators; an
// "account/BIC" text as the account without blanks, '/', the BIC. False when
// the text is none of these.
bool NormalizeBankAccount(std::string_view text, std::string& normalized);

// An account as the user reads it, in groups: a Polish account written
// without its country letters stays so, others keep theirs; "account/BIC"
// texts show their BIC. A text that is no account is given unchanged.
std::string FormatAccountForUser(std::string_view account);

// Every account, in currency and account order. A database failure passes to
// the caller as CdbException.
std::vector<BankAccount> ReadBankAccounts(platform::dao::CdbDatabase& firmDb);

// Adding, changing and deleting accounts. The account is kept normalised and
// only when NormalizeBankAccount accepts it, the currency is three capital
// letters; an account marked default takes the mark from the other accounts
// of its currency, in the same transaction. Every failure is shown ("Błędny
// numer rachunku bankowego: ...", the account already listed, a database
// error) and gives false.
bool AddBankAccount(platform::dao::CdbDatabase& firmDb, const BankAccount& account);
// The account of currency `currency` and number `number` becomes `changed`.
bool ChangeBankAccount(platform::dao::CdbDatabase& firmDb, std::string_view currency,
                       std::string_view number, const BankAccount& changed);
bool DeleteBankAccount(platform::dao::CdbDatabase& firmDb, std::string_view currency,
                       std::string_view number);

// The firm's account in PLN: the one marked default, else the first PLN
// account; empty when there is none. A database error is shown and gives the
// empty text.
std::string GetFirmHomeAccount(std::int32_t firmId);
std::string GetFirmHomeAccount(platform::dao::CdbDatabase& firmDb);

// The items of an account combo and the one to select (-1 for none).
struct BankAcctList {
  std::vector<BankAccount> items;
  int selected = -1;
};
// Flags of the account lists.
inline constexpr int kBankAcctListEmptyItem = 1;  // a first, empty item: no account

// BankAcctCombo::Load: every account of the firm; selects `select` when it is
// listed, else the default account of `currency`, else its first account, else
// the first item. A database failure passes as CdbException.
BankAcctList LoadBankAcctList(platform::dao::CdbDatabase& firmDb, std::string_view currency,
                              std::string_view select, int flags = 0);
// BankAcctCombo::LoadForFirm: the accounts of that currency only (all when it
// is empty), through the firm's pooled database; `select` chosen as in
// LoadBankAcctList. A database error is shown and gives an empty list.
BankAcctList LoadBankAcctListForFirm(std::int32_t firmId, std::string_view currency,
                                     std::string_view select, int flags = 0);
